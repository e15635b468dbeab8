#pragma once
#include <QLineEdit>
#include <QString>

// Text and caret/selection of an entry field: the selection runs from
// `start` over `length` characters; a length of 0 is a plain caret at `start`.
inline void Place(QLineEdit* field, const QString& text, int start, int length = 0)
{
    field->setText(text);
    if (length > 0)
        field->setSelection(start, length);
    else
        field->setCursorPosition(start);
}
