#include "ui/settled_motion_view.h"

#include <QVBoxLayout>

#include "sweep/settled_motion_table.h"
#include "ui/qt_text.h"

namespace {

TChartContent ContentOf(const TSettledMotionChart& chart, const TSettledMotion& motion)
{
    return {[&motion] { return SettledMotionCsv(motion); }, [&chart](QPoint pos) { return chart.ReadoutAt(pos); }};
}

}  // namespace

TSettledMotionView::TSettledMotionView(TChartMenuHost& menus, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SettledMotion"));
    setAccessibleName(QtText(SettledPartTitle));
    Heading = new QLabel(QtText(SettledPartTitle));
    Heading->setObjectName(QStringLiteral("SettledHeading"));
    QFont bold = Heading->font();
    bold.setBold(true);
    Heading->setFont(bold);
    Phase = new TSettledMotionChart(TSettledChartKind::Phase);
    Time = new TSettledMotionChart(TSettledChartKind::Time);
    Readouts = new QLabel;
    Readouts->setObjectName(QStringLiteral("SettledReadouts"));
    Readouts->setTextFormat(Qt::PlainText);
    Readouts->setWordWrap(true);
    Readouts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PlayButton = new QPushButton(QtText(SettledPlayText));
    PlayButton->setObjectName(QStringLiteral("SettledPlay"));
    PlayButton->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Heading);
    column->addWidget(Phase, 1);
    column->addWidget(Time, 1);
    column->addWidget(Readouts);
    column->addWidget(PlayButton, 0, Qt::AlignLeft);

    PhaseChartMenu = new TChartMenu(Phase, ContentOf(*Phase, Shown), menus);
    TimeChartMenu = new TChartMenu(Time, ContentOf(*Time, Shown), menus);
    connect(PlayButton, &QPushButton::clicked, this, [this] {
        if (Play) Play(Shown);
    });
}

void TSettledMotionView::Show(const TSweepRequest& request, const TSweepRow& row)
{
    Shown = SettledMotionOf(request, row);
    Heading->setText(QtText(SettledMotionHeading(Shown)));
    QStringList lines;
    for (const std::string& line : SettledMotionReadouts(Shown)) lines << QtText(line);
    Readouts->setText(lines.join(u'\n'));
    Phase->Show(Shown);
    Time->Show(Shown);
    PlayButton->setEnabled(Shown.Error.empty());
}

void TSettledMotionView::SetPlayHook(TPlaySettledMotion play)
{
    Play = std::move(play);
    PlayButton->setVisible(bool(Play));
}
