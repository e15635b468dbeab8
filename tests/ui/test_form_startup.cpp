// The window at start-up: defaults, layout, fonts, captions and hints.
#include <QAccessible>
#include <QFontInfo>
#include <QStyle>

#include "form_fixture.h"
#include "ui/fonts.h"

namespace {

TEST_F(FormTest, StartsWithDefaultsEmptyOutputAndFocusOnKrokuj)
{
    EXPECT_EQ(Form->windowTitle(), QString::fromUtf8("Mechanický nelineárny systém"));
    const std::pair<TEditField*, const char*> fields[] = {
        {Edit1, "500"}, {Edit2, "0.1"},   {Edit3, "10"},       {Edit4, "1"},
        {Edit5, "1"},   {Edit6, "0.002"}, {Edit7, "0.000001"}, {Edit8, "4"},
    };
    for (const auto& [field, text] : fields) EXPECT_EQ(field->text(), QString::fromUtf8(text)) << text;
    EXPECT_EQ(Memo1->toPlainText(), QString());
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Points(), (std::array{0, 0, 0, 0}));
    EXPECT_EQ(QApplication::focusWidget(), Button3);
    EXPECT_EQ(DecimalSeparator, '.');
    EXPECT_EQ(Sim.StepIndex, 0);
    EXPECT_EQ(Sim.Params.StepCount, 500);
    EXPECT_EQ(Sim.Params.CoefB, 0.000001);
    EXPECT_FALSE(Form->windowIcon().isNull());
    EXPECT_EQ(Form->size(), QSize(1400, 803));
}

TEST_F(FormTest, ControlsStandWhereTheLayoutPutsThem)
{
    const std::pair<QWidget*, QRect> controls[] = {
        {Chart1, {24, 56, 450, 350}},     {Chart2, {480, 56, 450, 350}},
        {Chart3, {24, 408, 450, 350}},    {Chart4, {480, 408, 450, 350}},
        {Edit2, {1128, 104, 57, 21}},     {Edit1, {1128, 128, 54, 21}},
        {Edit3, {1128, 156, 54, 21}},     {Edit4, {1128, 182, 54, 21}},
        {Edit5, {1128, 209, 54, 21}},     {Edit6, {1128, 235, 54, 21}},
        {Edit7, {1128, 261, 54, 21}},     {Edit8, {1128, 288, 54, 21}},
        {Button3, {936, 360, 113, 25}},   {Button1, {936, 392, 113, 25}},
        {Button2, {936, 424, 113, 25}},   {Button4, {936, 456, 113, 25}},
        {Memo1, {1184, 104, 209, 665}},
    };
    for (const auto& [control, rect] : controls)
        EXPECT_EQ(control->geometry(), rect) << "control at " << rect.x() << "," << rect.y();

    // Labels size themselves; their corner is fixed, and a label must end
    // before the field on its row (the title before the charts' right column).
    const std::tuple<QLabel*, QPoint, const char*, int> labels[] = {
        {Label2, {440, 8}, "Nelineárny mechanický systém", 32},
        {Label10, {936, 64}, "Nastavenie parametrov modelu:", 16},
        {Label9, {1248, 64}, "Výstup", 16},
        {Label11, {936, 104}, "veľkosť kroku", 16},
        {Label1, {936, 128}, "počet krokov:", 16},
        {Label3, {936, 156}, "unášacia rýchlosť [m/s]:", 16},
        {Label4, {936, 182}, "hmotnosť [kg]:", 16},
        {Label5, {936, 209}, "konštanta pružiny [N/m]:", 16},
        {Label6, {936, 235}, "koeficient a:", 16},
        {Label7, {936, 261}, "koeficient b:", 16},
        {Label8, {936, 288}, "koeficient trenia:", 16},
    };
    for (const auto& [label, corner, caption, pixels] : labels) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(label->text(), QString::fromUtf8(caption));
        EXPECT_EQ(label->pos(), corner);
        EXPECT_EQ(label->font().pixelSize(), pixels);
        EXPECT_EQ(label->size(), label->sizeHint());
        if (corner.x() == 936 && corner.y() > 64) {
            EXPECT_LT(label->geometry().right(), 1128);
        }
    }
    EXPECT_EQ(Form->font().pixelSize(), 11);
    EXPECT_EQ(Button1->font().pixelSize(), 11);
    EXPECT_EQ(Memo1->font().pixelSize(), 11);

    // Resizing the window moves nothing.
    Form->resize(700, 500);
    Settle();
    EXPECT_EQ(Memo1->geometry(), QRect(1184, 104, 209, 665));
    EXPECT_EQ(Button4->geometry(), QRect(936, 456, 113, 25));
}

// Without "MS Sans Serif" the fontconfig default (DejaVu Sans) would be
// picked, whose wider letters push the labels into the fields.
TEST_F(FormTest, WindowFontsAreMsSansSerifOrASansOfItsWidths)
{
    QStringList fitting = ArialMetricFamilies();
    fitting << QStringLiteral("MS Sans Serif") << QStringLiteral("Microsoft Sans Serif");
    const std::pair<QWidget*, const char*> controls[] = {
        {Form.get(), "window"}, {Label2, "Label2"}, {Label5, "Label5"},
        {Button1, "Button1"}, {Edit7, "Edit7"}, {Memo1, "Memo1"},
    };
    for (const auto& [control, name] : controls)
        EXPECT_TRUE(fitting.contains(QFontInfo(control->font()).family()))
            << name << " drawn in " << QFontInfo(control->font()).family().toStdString();
    // The chart titles ask for Arial.
    EXPECT_TRUE(ArialMetricFamilies().contains(
        QFontInfo(static_cast<QCPTextElement*>(Chart1->plotLayout()->element(0, 0))->font()).family()));
}

TEST_F(FormTest, CaptionsAndHints)
{
    const std::tuple<QWidget*, const char*, const char*> buttons[] = {
        {Button3, "Krokuj", "Po stlačení <ENTER> alebo ľavého tlačidla myši vykreslí bod."},
        {Button1, "Vykresli", "Vykreslí všetky grafy."},
        {Button2, "Ulož",
         "Uloží grafy a \"výstup\" do suborov vo formate: rok:mesiac:den:hodina:min:sekunda..."},
        {Button4, "Pomoc", ""},
    };
    for (const auto& [widget, caption, hint] : buttons) {
        auto* button = static_cast<QPushButton*>(widget);
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint)) << caption;
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    const std::pair<TEditField*, const char*> fields[] = {
        {Edit1, "500 <1; 1000>"},  {Edit2, "0.1 (0; 0.1>"},
        {Edit3, "10 <-1000; 1000>"}, {Edit4, "1 (0; 10000>"},
        {Edit5, "1 (0; 1000>"},    {Edit6, "0.002 <0; 1>"},
        {Edit7, "0.000001 <0; 1>"}, {Edit8, "4 <0; 10>"},
    };
    for (const auto& [field, hint] : fields) {
        EXPECT_EQ(field->toolTip(), QString::fromUtf8(hint));
        EXPECT_EQ(field->toolTipDuration(), 4000);
    }
    EXPECT_EQ(Button3->toolTipDuration(), 4000);
    EXPECT_TRUE(Memo1->toolTip().isEmpty());
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 250);
}

// A screen reader names every control the keyboard can reach: fields by
// their labels, charts by their titles, the output area by "Výstup".
TEST_F(FormTest, EveryFocusableControlHasAnAccessibleName)
{
    int focusable = 0;
    for (QWidget* w : Form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(Form.get()) || w->focusPolicy() == Qt::NoFocus) continue;
        ++focusable;
        QAccessibleInterface* const a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->metaObject()->className() << " "
                                                           << w->objectName().toStdString();
    }
    EXPECT_GE(focusable, 17);  // the tab cycle's stops at least
    const auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(name(Edit1), QString::fromUtf8("počet krokov"));
    EXPECT_EQ(name(Edit2), QString::fromUtf8("veľkosť kroku"));
    EXPECT_EQ(name(Edit3), QString::fromUtf8("unášacia rýchlosť [m/s]"));
    EXPECT_EQ(name(Chart2), QString::fromUtf8("rýchlosť vs. súradnica"));
    EXPECT_EQ(name(Memo1), QString::fromUtf8("Výstup"));
    EXPECT_EQ(name(Button2), QString::fromUtf8("Ulož"));
    EXPECT_EQ(Label1->buddy(), Edit1);
    EXPECT_EQ(Label11->buddy(), Edit2);
    EXPECT_EQ(Label8->buddy(), Edit8);
    EXPECT_EQ(Label9->buddy(), Memo1);
}

// The charts are tab stops, so the keyboard focus on one must show; the
// saved bitmap never shows it.
TEST_F(FormTest, AFocusedChartShowsAFocusFrameOnScreenOnly)
{
    const QImage exported = Chart1->RenderImage();
    const QImage unfocused = Chart1->grab().toImage();
    Button2->setFocus();
    QTest::keyClick(Button2, Qt::Key_Tab);
    Settle();
    ASSERT_TRUE(Chart1->hasFocus());
    EXPECT_NE(Chart1->grab().toImage(), unfocused);
    EXPECT_EQ(Chart1->RenderImage(), exported);
    QTest::keyClick(Chart1, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(Chart1->grab().toImage(), unfocused);
}

}  // namespace
