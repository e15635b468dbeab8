#include "ui/measured_axis_painter.h"

#include "ui/laid_out_text.h"

#include <QHash>

#include <optional>

namespace {

class TMeasuredAxisPainter final : public QCPAxisPainterPrivate {
public:
    using QCPAxisPainterPrivate::QCPAxisPainterPrivate;

protected:
    TickLabelData getTickLabelData(const QFont& font, const QString& text) const override;
    QByteArray generateLabelParameterHash() const override;
    void drawTickLabel(QCPPainter* painter, double x, double y, const TickLabelData& labelData) const override;

private:
    // Besides the font and the text, a label's measures follow from these
    // properties; the kept ones hold while all of them stay.
    struct TMeasuredFor {
        QFont Font;
        bool SubstituteExponent;
        bool NumberMultiplyCross;
        bool AbbreviateDecimalPowers;
        double TickLabelRotation;
        bool operator==(const TMeasuredFor&) const = default;
    };
    mutable std::optional<TMeasuredFor> MeasuredFor;
    mutable QHash<QString, TickLabelData> Measured;

    // The label parameters the hash is made of: writing the font out as text
    // for it, at every layout pass and drawing, costs more than measuring
    // the labels.
    struct THashedFor {
        double DevicePixelRatio;
        double TickLabelRotation;
        QCPAxis::LabelSide TickLabelSide;
        bool SubstituteExponent;
        bool NumberMultiplyCross;
        QColor TickLabelColor;
        QFont TickLabelFont;
        bool operator==(const THashedFor&) const = default;
    };
    mutable std::optional<THashedFor> HashedFor;
    mutable QByteArray Hash;

    mutable TLaidOutTexts Texts;
};

// A zoom can bring labels without end; past this many the kept ones go.
constexpr qsizetype MaxKeptLabels = 512;

QCPAxisPainterPrivate::TickLabelData TMeasuredAxisPainter::getTickLabelData(const QFont& font, const QString& text) const
{
    const TMeasuredFor now{font, substituteExponent, numberMultiplyCross, abbreviateDecimalPowers, tickLabelRotation};
    if (MeasuredFor != now || Measured.size() >= MaxKeptLabels) {
        Measured.clear();
        MeasuredFor = now;
    }
    if (const auto known = Measured.constFind(text); known != Measured.constEnd()) return *known;
    return *Measured.insert(text, QCPAxisPainterPrivate::getTickLabelData(font, text));
}

QByteArray TMeasuredAxisPainter::generateLabelParameterHash() const
{
    const THashedFor now{mParentPlot->bufferDevicePixelRatio(), tickLabelRotation, tickLabelSide, substituteExponent,
                         numberMultiplyCross, tickLabelColor, tickLabelFont};
    if (HashedFor != now) {
        Hash = QCPAxisPainterPrivate::generateLabelParameterHash();
        HashedFor = now;
    }
    return Hash;
}

// As QCustomPlot draws a label, but from the text's kept layout.
void TMeasuredAxisPainter::drawTickLabel(QCPPainter* painter, double x, double y, const TickLabelData& labelData) const
{
    if (!labelData.expPart.isEmpty()) {  // a power of ten drawn in three parts
        QCPAxisPainterPrivate::drawTickLabel(painter, x, y, labelData);
        return;
    }
    const QTransform oldTransform = painter->transform();
    const QFont oldFont = painter->font();
    painter->translate(x, y);
    if (!qFuzzyIsNull(tickLabelRotation)) painter->rotate(tickLabelRotation);
    painter->setFont(labelData.baseFont);
    Texts.Draw(*painter, QRect(0, 0, labelData.totalBounds.width(), labelData.totalBounds.height()),
               Qt::TextDontClip | Qt::AlignHCenter, labelData.basePart);
    painter->setTransform(oldTransform);
    painter->setFont(oldFont);
}

// The axis's painter is a protected member; a pointer to it, formed in a
// class derived from the axis, reaches it on any axis.
struct TAxisPainterOf : QCPAxis {
    static QCPAxisPainterPrivate*& Of(QCPAxis* axis) { return axis->*(&TAxisPainterOf::mAxisPainter); }
};

}  // namespace

void MeasureTickLabelsOnce(QCPAxis* axis)
{
    QCPAxisPainterPrivate*& painter = TAxisPainterOf::Of(axis);
    auto* measured = new TMeasuredAxisPainter(axis->parentPlot());
    const QCPAxisPainterPrivate& old = *painter;
    measured->type = old.type;
    measured->basePen = old.basePen;
    measured->lowerEnding = old.lowerEnding;
    measured->upperEnding = old.upperEnding;
    measured->labelPadding = old.labelPadding;
    measured->labelFont = old.labelFont;
    measured->labelColor = old.labelColor;
    measured->label = old.label;
    measured->tickLabelPadding = old.tickLabelPadding;
    measured->tickLabelRotation = old.tickLabelRotation;
    measured->tickLabelSide = old.tickLabelSide;
    measured->substituteExponent = old.substituteExponent;
    measured->numberMultiplyCross = old.numberMultiplyCross;
    measured->tickLengthIn = old.tickLengthIn;
    measured->tickLengthOut = old.tickLengthOut;
    measured->subTickLengthIn = old.subTickLengthIn;
    measured->subTickLengthOut = old.subTickLengthOut;
    measured->tickPen = old.tickPen;
    measured->subTickPen = old.subTickPen;
    measured->tickLabelFont = old.tickLabelFont;
    measured->tickLabelColor = old.tickLabelColor;
    measured->axisRect = old.axisRect;
    measured->viewportRect = old.viewportRect;
    measured->offset = old.offset;
    measured->abbreviateDecimalPowers = old.abbreviateDecimalPowers;
    measured->reversedEndings = old.reversedEndings;
    measured->subTickPositions = old.subTickPositions;
    measured->tickPositions = old.tickPositions;
    measured->tickLabels = old.tickLabels;
    delete painter;
    painter = measured;
}
