#pragma once

#include <QWidget>

namespace catalogue {

// The maker's addresses: updates and the photo site, opened in the desktop's browser.
class WebPanel : public QWidget
{
    Q_OBJECT

public:
    explicit WebPanel(QWidget *parent = nullptr);
};

} // namespace catalogue
