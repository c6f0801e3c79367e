#!/usr/bin/env bash
# A CUPS server of the tests' own, run as the user who runs the tests, with configuration,
# spool, logs and printed jobs under DIR and its socket at DIR/cups.sock. Its one queue "PDF"
# is its default and writes each job's document to DIR/printed/job-N.pdf. The system's
# printers and its own cupsd are neither used nor changed.
# Usage: test-cups.sh start DIR | stop DIR     (start exits non-zero, saying why, on failure)
set -uo pipefail
action=${1:?start or stop}
dir=$(realpath -m "${2:?folder}")
socket="$dir/cups.sock"

stop() {
    [ -f "$dir/cupsd.pid" ] && kill "$(cat "$dir/cupsd.pid")" 2>/dev/null
    rm -f "$dir/cupsd.pid"
}

if [ "$action" = stop ]; then
    stop
    exit 0
fi

command -v cupsd >/dev/null || { echo "cupsd is not installed"; exit 1; }
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
[ -f "$ppd" ] || { echo "$ppd is missing (Debian package cups-filters)"; exit 1; }
stop
rm -rf "$dir"
mkdir -p "$dir"/{conf,spool,cache,state,log,tmp,printed,bin/backend}
# The server's helper programs, with a backend of ours in place of the system's backends.
for d in filter daemon cgi-bin monitor notifier; do
    [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$dir/bin/$d"
done
cat > "$dir/bin/backend/pdfout" <<'BACKEND'
#!/bin/sh
# pdfout:/folder - writes each job's document, as it came, to folder/job-N.pdf.
[ $# -eq 0 ] && { echo 'file pdfout "Unknown" "Job files"'; exit 0; }
out="${DEVICE_URI#pdfout:}/job-$1.pdf"
if [ -n "${6:-}" ]; then cat "$6"; else cat; fi > "$out.part" && mv "$out.part" "$out"
BACKEND
chmod 0700 "$dir/bin/backend/pdfout" # run as the server's own user, never as lp

cat > "$dir/conf/cupsd.conf" <<CONF
Listen $socket
Browsing No
WebInterface No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
{
    echo "ServerRoot $dir/conf"
    echo "ServerBin $dir/bin"
    echo "StateDir $dir/state"
    echo "CacheDir $dir/cache"
    echo "RequestRoot $dir/spool"
    echo "TempDir $dir/tmp"
    echo "AccessLog $dir/log/access_log"
    echo "ErrorLog $dir/log/error_log"
    echo "PageLog $dir/log/page_log"
    # Run by root, the server keeps its default user for filters; anyone else runs it all.
    if [ "$(id -u)" -ne 0 ]; then
        echo "User $(id -un)"
        echo "Group $(id -gn)"
    fi
} > "$dir/conf/cups-files.conf"

cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
echo $! > "$dir/cupsd.pid"
export CUPS_SERVER="$socket"
for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.2
done
lpstat -r 2>/dev/null | grep -q 'is running' || { echo "cupsd does not answer"; stop; exit 1; }
# A PDF printer's driver, as a real printer has one: Qt sets its jobs up from the driver.
lpadmin -p PDF -E -v "pdfout:$dir/printed" -P "$ppd" 2>/dev/null &&
    lpadmin -d PDF || { echo "the PDF queue could not be added"; stop; exit 1; }
