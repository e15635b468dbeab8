#include "ui/start_notice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>

#include "ui/fonts.h"
#include "ui/qt_text.h"

namespace {

constexpr int Top = 8;          // px from the window's top
constexpr int MostWidth = 640;  // px; narrower in a narrower window
constexpr int Margin = 16;      // px left free at each side and below

}  // namespace

TStartNotice::TStartNotice(const std::vector<std::string>& lines, QWidget* window) : QFrame(window)
{
    setObjectName(QStringLiteral("StartNotice"));
    setAccessibleName(QString::fromUtf8("Oznámenie"));
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("#StartNotice { background: #fff8c4; border: 1px solid #a08a00; }"
                                 "#StartNotice QLabel, #StartNotice QScrollArea, #StartNotice QWidget#NoticeText "
                                 "{ background: #fff8c4; color: #000; }"));
    QString text;
    for (const std::string& line : lines) text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QtText(line);
    Label = new QLabel(text);
    Label->setObjectName(QStringLiteral("NoticeText"));
    Label->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 12));
    Label->setWordWrap(true);
    Label->setTextFormat(Qt::PlainText);
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* scroll = new QScrollArea;
    scroll->setWidget(Label);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Close = new QToolButton;
    Close->setObjectName(QStringLiteral("NoticeClose"));
    Close->setText(QString::fromUtf8("×"));
    Close->setToolTip(QString::fromUtf8("Zavrieť"));
    Close->setAccessibleName(QString::fromUtf8("Zavrieť"));
    connect(Close, &QToolButton::clicked, this, &QWidget::hide);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 6, 6);
    layout->setSpacing(8);
    layout->addWidget(scroll, 1);
    layout->addWidget(Close, 0, Qt::AlignTop);
    window->installEventFilter(this);
    Place();
    show();
    raise();
}

// Centred across the top of the window, as tall as its text needs or as the
// window allows.
void TStartNotice::Place()
{
    const QWidget* window = parentWidget();
    const int width = std::min(MostWidth, window->width() - 2 * Margin);
    const QMargins margins = layout()->contentsMargins();
    const int textWidth = width - margins.left() - margins.right() - layout()->spacing() - Close->sizeHint().width();
    const int wanted = Label->heightForWidth(textWidth) + margins.top() + margins.bottom() + 2;
    const int height = std::max(Close->sizeHint().height() + 14, std::min(wanted, window->height() - Top - Margin));
    setGeometry((window->width() - width) / 2, Top, width, height);
}

bool TStartNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) Place();
    return QFrame::eventFilter(watched, event);
}

void TStartNotice::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ShowStartNotice(const std::vector<std::string>& lines, QWidget& window)
{
    if (!lines.empty()) new TStartNotice(lines, &window);
}
