/*
 * Draws the title through a shared laid-out text cache and caches its size hints. The hints are
 * measured again only when the font, text or margins differ from those of the last measurement.
 */
#include "ui/chart_title.h"

TChartTitle::TChartTitle(QCustomPlot* plot, const QString& text, const QFont& font) : QCPTextElement(plot, text, font) {}

void TChartTitle::draw(QCPPainter* painter)
{
    painter->setFont(mainFont());
    painter->setPen(QPen(mainTextColor()));
    Texts.Draw(*painter, mRect, mTextFlags, mText, &mTextBoundingRect);
}

const TChartTitle::TSizes& TChartTitle::Sizes() const
{
    const TMeasuredFor now{mFont, mText, mMargins};
    if (!Measured || Measured->For != now)
        Measured = TSizes{now, QCPTextElement::minimumOuterSizeHint(), QCPTextElement::maximumOuterSizeHint()};
    return *Measured;
}

QSize TChartTitle::minimumOuterSizeHint() const { return Sizes().Minimum; }

QSize TChartTitle::maximumOuterSizeHint() const { return Sizes().Maximum; }
