#include "ui/sweep_input.h"

#include "frontend/key_filter.h"
#include "ui/program_settings.h"
#include "ui/qt_text.h"

namespace {

std::u16string_view TextOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

}  // namespace

TEditField* MakeSweepInput(const TSweepInputRow& row, const char* name)
{
    auto* field = new TEditField(QtText(row.StartText));
    field->setObjectName(QLatin1String(name));
    field->setToolTip(QtText(row.Hint));
    field->setToolTipDuration(HintDuration);
    field->setAccessibleName(QtText(row.Label).remove(u':'));
    field->setAccessibleDescription(field->toolTip());
    const TFilterKind filter = row.Filter;
    field->SetKeyPressHandler([field, filter](QObject* /*Sender*/, char16_t& Key) {
        const char16_t separator = static_cast<unsigned char>(DecimalSeparator);
        if (!KeyPasses(filter, Key, TextOf(field->text()), field->SelStart(), separator)) Key = 0;
    });
    return field;
}
