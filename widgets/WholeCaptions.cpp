#include "widgets/WholeCaptions.h"

#include <QApplication>
#include <QProxyStyle>

namespace ui {
namespace {

class WholeCaptionStyle : public QProxyStyle {
public:
    explicit WholeCaptionStyle(QStyle *base) : QProxyStyle(base) {}

    // Styles draw a button's or label's caption through here, in the room the style leaves
    // for it; a caption wider than that room spills over the margins rather than being cut.
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                      bool enabled, const QString &text, QPalette::ColorRole textRole) const override
    {
        QProxyStyle::drawItemText(painter, rect, flags | Qt::TextDontClip, palette, enabled, text,
                                  textRole);
    }
};

class CaptionGapStyle : public WholeCaptionStyle {
public:
    explicit CaptionGapStyle(int gap) : WholeCaptionStyle(nullptr), m_gap(gap) {}

    // The base style places an option button's caption through this metric.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_RadioButtonLabelSpacing)
            return m_gap;
        return WholeCaptionStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_gap;
};

} // namespace

QStyle *wholeCaptionStyle(QStyle *base)
{
    return new WholeCaptionStyle(base);
}

QStyle *captionGapStyle(int gap, QObject *owner)
{
    auto *style = new CaptionGapStyle(gap);
    style->setParent(owner);
    return style;
}

void useWholeCaptions()
{
    // The application owns the style from here on.
    QApplication::setStyle(wholeCaptionStyle());
}

} // namespace ui
