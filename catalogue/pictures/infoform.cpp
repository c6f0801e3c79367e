/*
 * Builds a window of two fixed texts and a Close button, all of it in the constructor. Both labels
 * are made by wrapped and given one common width, from which their wrapped heights follow; the
 * layout then fixes the window to the size they need. Closing the window deletes it.
 */
#include "infoform.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {
namespace {

// The runs of spaces are part of the texts.
const QString Label1Text = QStringLiteral("            Doubleclicking on the smaller picture or "
                                          "when                     doubleclicking on the "
                                          "recordrow in the\" Main View\" or               \" Edit "
                                          "Main View\" will load the picture in his actual "
                                          "size.                                                   "
                                          "                                            "
                                          "                    The size on the IMAGE box on the "
                                          "form is 950 * 634.                             "
                                          "                                                        "
                                          "                                 Pictures sm"
                                          "aller than this will be stretched to fit this.          "
                                          "            Pictures larger than this will b"
                                          "e shrinked to fit this                               "
                                          "However the picture quality will be less.");
// The figures are plain text, tied to no constant in the code. 950 / 634 is about 1.498, which the
// text rounds to 1,5:1, the proportion of a 10*15 print.
const QString Label2Text =
    QStringLiteral("   THIS DATABASE IS OPTIMIZED      FOR JPG'S WHERE THE IMAGES     HAVE A WIDTH "
                   "OF 950 PIXELS     "
                   "     AND A HEIGHT OF 634. (1,5:1)           Just like 10*15 cm pictures");

QLabel *wrapped(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    // Rich text would collapse each run of spaces into one; plain text keeps them.
    label->setTextFormat(Qt::PlainText);
    // The texts hold no line breaks, so wrapping at the label's width is what divides them into
    // lines.
    label->setWordWrap(true);
    return label;
}

} // namespace

Infoform::Infoform(QWidget *owner) : ui::ModelessDialog(owner)
{
    setObjectName(QStringLiteral("Infoform"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyfolio-Info about the JPG's"));
    Label1 = wrapped(QStringLiteral("Label1"), Label1Text);
    Label2 = wrapped(QStringLiteral("Label2"), Label2Text);
    // This is a copy of the label's font, so the changes below reach the label only through
    // setFont.
    QFont bold = Label2->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Label2->setFont(bold);
    Close = new QPushButton(QStringLiteral("&Close"));
    Close->setObjectName(QStringLiteral("Close"));
    // The drawn width suits the old small system font; the labels widen with the font here.
    const int width = std::max(297, fontMetrics().averageCharWidth() * 55);
    // An average character width of 5 gives 275, so the minimum of 297 applies; a width of 8 gives
    // 440. The dialog's own font is measured, not the bold one of Label2.
    Label1->setFixedWidth(width);
    Label2->setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(Label1);
    column->addSpacing(12);
    column->addWidget(Label2);
    column->addWidget(Close, 0, Qt::AlignHCenter);
    // The window follows the layout's size hint and cannot be resized by hand.
    column->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(Close, Label2);
    connect(Close, &QPushButton::clicked, this, &QWidget::close);
}

} // namespace catalogue
