#pragma once
// A chart as the user sees it (its present zoom) in the forms a report takes:
// a picture at any device pixel ratio, PNG, and SVG and PDF as vectors with
// their text as text.
#include <QByteArray>
#include <QImage>

class TPlotView;

// The picture at `ratio` device pixels per chart pixel, white behind.
QImage ChartPicture(TPlotView& chart, double ratio);

// PNG of ChartPicture at `ratio`, marked with the resolution that prints it at
// its on-screen size.
QByteArray ChartPng(TPlotView& chart, double ratio);

QByteArray ChartSvg(TPlotView& chart);

// One page of the chart's size.
QByteArray ChartPdf(TPlotView& chart);
