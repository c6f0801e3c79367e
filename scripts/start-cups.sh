#!/usr/bin/env bash
# Makes sure a CUPS server answers with the cups-pdf queue "PDF"; it becomes the default
# destination only when there is none. Exits non-zero when that cannot be done.
set -uo pipefail
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo -n)

if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    command -v cupsd >/dev/null || { echo "cupsd is not installed"; exit 1; }
    "${sudo_cmd[@]}" cupsd || { echo "cupsd could not be started"; exit 1; }
    for _ in $(seq 50); do
        lpstat -r 2>/dev/null | grep -q 'is running' && break
        sleep 0.2
    done
    lpstat -r 2>/dev/null | grep -q 'is running' || { echo "cupsd does not answer"; exit 1; }
fi
if ! lpstat -v PDF >/dev/null 2>&1; then
    "${sudo_cmd[@]}" lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
        || { echo "the PDF queue could not be added"; exit 1; }
fi
if ! lpstat -d 2>/dev/null | grep -q 'system default destination:'; then
    "${sudo_cmd[@]}" lpadmin -d PDF || { echo "PDF could not be made the default"; exit 1; }
fi
