#include "ui/boxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBoundaryFinder>

QString ApplicationTitleOf(const QString& programPath)
{
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() { return ApplicationTitleOf(QCoreApplication::applicationFilePath()); }

namespace {

// In a long word, a zero-width space between any two characters, where Qt
// may then break the line.
QString BreakableAnywhere(const QString& text)
{
    constexpr qsizetype LongWord = 40;
    QString out;
    out.reserve(text.size());
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace()) ++end;
        const QString word = text.mid(start, end - start);
        if (word.size() <= LongWord) {
            out += word;
        } else {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
            for (qsizetype from = 0, to; (to = characters.toNextBoundary()) > 0; from = to) {
                out += word.mid(from, to - from);
                if (to < word.size()) out += QChar(0x200B);
            }
        }
        if (end < text.size()) out += text[end];
        start = end + 1;
    }
    return out;
}

// A message box that shows its whole text and is never larger than the screen
// it opens on. Qt sizes the box to its text, but wraps lines only where a word
// may break, so a longer word would run past the box's edge: such a text gets
// break opportunities in its long words. On a narrow screen Qt may take the
// whole width for the box alone, frame aside, and it never limits the height:
// the box is then narrowed, and its text shortened in the middle until it fits.
class TScreenBoundBox final : public QMessageBox {
public:
    TScreenBoundBox(Icon icon, std::string_view text)
        : QMessageBox(icon, ApplicationTitle(), QString(), QMessageBox::Ok), Whole(text)
    {
        setTextFormat(Qt::PlainText);
        SetShown(Whole);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // sizes and places the box for its text
        const QSize sizeAsQtMadeIt = size();
        const auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || label->minimumSizeHint().width() > label->width()) {
            Breakable = true;
            SetShown(Whole);
        }
        const QRect available = screen()->availableGeometry();
        const QSize room = available.size() - (frameGeometry().size() - size());
        for (std::size_t keep = Whole.size() / 2; width() > room.width() || height() > room.height();
             keep = keep * 3 / 4) {
            if (width() > room.width())
                setFixedSize(room.width(), layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(room.width())
                                                                          : height());
            if (height() <= room.height() || keep == 0) break;
            SetShown(ShortenedInTheMiddle(Whole, keep));  // Qt sizes the box again
        }
        if (size() != sizeAsQtMadeIt)
            move(available.topLeft() + QPoint((available.width() - frameGeometry().width()) / 2,
                                              (available.height() - frameGeometry().height()) / 2));
    }

private:
    void SetShown(std::string_view text)
    {
        const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
        setText(Breakable ? BreakableAnywhere(shown) : shown);
    }

    std::string Whole;
    bool Breakable = false;
};

// Without a parent the box is centred on the screen; exec() makes it
// application-modal. With one "OK", Enter, Esc and the close box all close it.
void ShowBox(QMessageBox::Icon icon, std::string_view text)
{
    TScreenBoundBox box(icon, text);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setIcon(QIcon());  // some styles decorate dialog buttons; the box shows text only
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

}  // namespace

void TQtMessageBox::Show(std::string_view text) { ShowBox(QMessageBox::NoIcon, text); }

void TQtErrorBox::Show(std::string_view text) { ShowBox(QMessageBox::Critical, ErrorBoxDisplayText(text)); }
