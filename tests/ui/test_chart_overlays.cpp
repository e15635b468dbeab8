// The charts' two checkable entries: the previous run kept in grey for
// comparison, and the rest state marked in the phase plane.
#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "form_fixture.h"
#include "model/rest_state.h"
#include "ui/panel_content.h"
#include "ui/points_csv.h"

namespace {

class ChartOverlayTest : public FormTest {
protected:
    QAction* Keep() const { return Form->Overlays().KeepPreviousRun(); }
    QAction* Rest() const { return Form->Overlays().ShowRestState(); }
    // Sets the text directly, without key events, and lets the event loop run.
    void Type(TEditField* edit, const QString& text)
    {
        edit->setText(text);
        Settle();
    }
    // Copies the current run's points in index order, for comparing whole runs.
    static std::vector<QPointF> PointsOf(const TChartPanel& chart)
    {
        std::vector<QPointF> points;
        for (int i = 0; i < chart.PointCount(); ++i) points.push_back(chart.PointAt(i));
        return points;
    }
    // The same for the kept previous run.
    static std::vector<QPointF> PreviousOf(const TChartPanel& chart)
    {
        std::vector<QPointF> points;
        for (int i = 0; i < chart.PreviousCount(); ++i) points.push_back(chart.PreviousAt(i));
        return points;
    }
    static QString LegendOf(const TChartPanel& chart) { return chart.PreviousLegend(); }
};

TEST_F(ChartOverlayTest, BothEntriesAreInEveryChartsMenuAndOffAtStart)
{
    for (int slot = 1; slot <= 4; ++slot) {
        const QList<QAction*> actions = Form->ChartMenu(slot)->Menu()->actions();
        EXPECT_TRUE(actions.contains(Keep())) << slot;
        EXPECT_TRUE(actions.contains(Rest())) << slot;
    }
    EXPECT_TRUE(Keep()->isCheckable());
    EXPECT_FALSE(Keep()->isChecked());
    EXPECT_TRUE(Rest()->isCheckable());
    EXPECT_FALSE(Rest()->isChecked());
}

TEST_F(ChartOverlayTest, TheNextRunKeepsTheOneShownAsThePreviousUntilAThirdReplacesIt)
{
    Keep()->setChecked(true);
    // The legend below shows Edit3 as v₀: 10 in the first run, 24 in the second.
    Type(Edit3, QStringLiteral("10"));
    Click(Button1);
    std::array<std::vector<QPointF>, 4> first;
    for (int k = 0; k < 4; ++k) first[k] = PointsOf(*Charts[k]);
    // Keeping is on, yet the first run has nothing before it to keep.
    for (const TChartPanel* chart : Charts) EXPECT_EQ(chart->PreviousCount(), 0) << "nothing shown before the first run";

    Type(Edit3, QStringLiteral("24"));
    Click(Button1);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(PreviousOf(*Charts[k]), first[k]) << "chart " << k + 1;
        EXPECT_EQ(LegendOf(*Charts[k]), QString::fromUtf8("v₀ = 10 → 24")) << "chart " << k + 1;
        EXPECT_NE(PointsOf(*Charts[k]), first[k]);
    }

    // Step mode leaves the previous run where it is.
    Click(Button3);
    Click(Button3);
    EXPECT_EQ(PreviousOf(*Chart1), first[0]);
    EXPECT_EQ(Chart1->PointCount(), 2);

    // A third run replaces it with what was on screen: here the two steps.
    Type(Edit6, QStringLiteral("0.003"));
    Type(Edit1, QStringLiteral("300"));
    Click(Button1);
    EXPECT_EQ(Chart1->PreviousCount(), 2);
    EXPECT_EQ(LegendOf(*Chart1), QString::fromUtf8("N = 500 → 300, a = 0.002 → 0.003"));
}

TEST_F(ChartOverlayTest, TheLegendNamesTwoDifferencesAtMostAndARepeatedRunAsSuch)
{
    Keep()->setChecked(true);
    Click(Button1);
    // Two runs with the same values: the legend names it a repeated run instead of listing no
    // changes.
    Click(Button1);
    EXPECT_EQ(LegendOf(*Chart2), QString::fromUtf8("predchádzajúci beh"));
    // Three parameters change (m, k and Edit8's); the legend names the first two and ends with an
    // ellipsis.
    Type(Edit4, QStringLiteral("2"));
    Type(Edit5, QStringLiteral("3"));
    Type(Edit8, QStringLiteral("5"));
    Click(Button1);
    EXPECT_EQ(LegendOf(*Chart2), QString::fromUtf8("m = 1 → 2, k = 1 → 3, …"));
}

TEST_F(ChartOverlayTest, SwitchedOffTheChartsShowAndSaveWhatTheyWouldWithout)
{
    Click(Button1);
    std::array<std::string, 4> reference;
    // Each chart as rendered before either overlay was ever switched on.
    for (int k = 0; k < 4; ++k) reference[k] = Charts[k]->BmpBytes();

    Keep()->setChecked(true);
    Rest()->setChecked(true);
    Type(Edit3, QStringLiteral("24"));
    Click(Button1);
    Type(Edit3, QStringLiteral("10"));
    Click(Button1);
    ASSERT_GT(Chart1->PreviousCount(), 0);
    ASSERT_TRUE(Chart2->Mark().has_value());
    // Both are unchecked with no new run after it, so unchecking alone must clear the kept run,
    // the legend and the mark.
    Keep()->setChecked(false);
    Rest()->setChecked(false);
    Settle();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Charts[k]->PreviousCount(), 0);
        EXPECT_FALSE(Charts[k]->legend->visible());
        EXPECT_FALSE(Charts[k]->Mark().has_value());
        EXPECT_TRUE(Charts[k]->BmpBytes() == reference[k]) << "chart " << k + 1;
    }
}

TEST_F(ChartOverlayTest, ViewAndExportsTakeInBothRunsAndTheCsvNamesThePreviousColumns)
{
    Keep()->setChecked(true);
    // The first run has N = 3 and becomes the previous run; the second has N = 2 and v₀ = -300, so
    // the two runs lie far apart.
    Type(Edit1, QStringLiteral("3"));
    Click(Button1);
    Type(Edit1, QStringLiteral("2"));
    Type(Edit3, QStringLiteral("-300"));
    Click(Button1);
    // The automatic view holds the points of both runs.
    for (const auto& points : {PointsOf(*Chart4), PreviousOf(*Chart4)})
        for (const QPointF& p : points) {
            EXPECT_TRUE(Chart4->xAxis->range().contains(p.x()));
            EXPECT_TRUE(Chart4->yAxis->range().contains(p.y()));
        }
    const std::string csv = PanelPointsCsv(*Chart4, QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "x,y,predchádzajúci beh: x,predchádzajúci beh: y");
    int rows = 0, cells = 0;
    // Each row, the last included, ends in \r\n, so `at` steps to just past each break and stops
    // at csv.size(); a row's cells are its commas plus one.
    for (std::size_t at = csv.find("\r\n") + 2; at < csv.size(); at = csv.find("\r\n", at) + 2, ++rows)
        cells += int(std::count(csv.begin() + long(at), csv.begin() + long(csv.find("\r\n", at)), ',')) + 1;
    // The previous run has 3 points and the current 2, so 3 rows of 4 columns give 12 cells.
    EXPECT_EQ(rows, 3) << "the longer run's rows";
    EXPECT_EQ(cells, 12);
    // The current run's missing third row starts with two empty cells right after a break.
    EXPECT_NE(csv.find("\r\n,,"), std::string::npos) << "the shorter run's empty cells";
}

// The phase plane marks (x*, 0): filled when the rest state is stable,
// hollow when not, with the verdict as its read-out.
TEST_F(ChartOverlayTest, TheRestStateIsMarkedWhereItIsWithItsVerdict)
{
    Rest()->setChecked(true);
    Settle();
    // Checking the entry alone places the mark, from the values already in the fields, with no
    // run.
    ASSERT_TRUE(Chart2->Mark().has_value()) << "the start values, read at start";
    struct TCase {
        const char* V0;
        bool Filled;
        const char* Readout;
    };
    // v₀ = 10 gives a hollow, unstable rest state and v₀ = 28 a filled, stable one.
    const TCase cases[] = {
        {"10", false, "rovnováha x* = 3.981, nestabilná: kmity narastajú"},
        {"28", true, "rovnováha x* = 3.965952, stabilná: kmity doznievajú"},
    };
    for (const TCase& c : cases) {
        Type(Edit3, QString::fromLatin1(c.V0));
        Click(Button1);
        const auto& mark = Chart2->Mark();
        ASSERT_TRUE(mark.has_value()) << c.V0;
        EXPECT_EQ(mark->Filled, c.Filled) << c.V0;
        EXPECT_EQ(mark->Readout, QString::fromUtf8(c.Readout));
        EXPECT_EQ(mark->At.y(), 0);
        // On screen where (x*, 0) is, and read out there.
        const QPoint at(qRound(Chart2->xAxis->coordToPixel(mark->At.x())), qRound(Chart2->yAxis->coordToPixel(0)));
        const QImage shown = Chart2->RenderImage();
        EXPECT_LT(qGray(shown.pixel(at + QPoint(4, 0))), 64) << "the circle's edge";
        EXPECT_EQ(qGray(shown.pixel(at)) < 64, c.Filled) << "filled or hollow";
        // Read 1 px off the centre, and the text must be the mark's own verdict.
        const auto readout = PanelContent(*Chart2, ChartOfSlot(2)).ReadoutAt(at + QPoint(1, 1));
        ASSERT_TRUE(readout.has_value());
        EXPECT_EQ(readout->Text, QString::fromUtf8(c.Readout));
        for (const TChartPanel* other : {Chart1, Chart3, Chart4}) EXPECT_FALSE(other->Mark().has_value());
    }
    // A step reads the parameters too; the mark is neither a point nor a log line.
    Type(Edit3, QStringLiteral("24"));
    Click(Button3);
    EXPECT_FALSE(Chart2->Mark()->Filled);
    EXPECT_EQ(Chart2->PointCount(), 1);
    EXPECT_EQ(Log().find("rovnováha"), std::string::npos);
}

}  // namespace
