#include "ui/program_settings.h"

#include <QApplication>
#include <QProxyStyle>

#include "model/model_params.h"

namespace {

// Hint delay for the whole application, on top of whatever style is in use.
class THintStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay) return HintDelay;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void ApplyProgramSettings()
{
    DecimalSeparator = '.';
    if (!dynamic_cast<THintStyle*>(QApplication::style())) QApplication::setStyle(new THintStyle);
}
