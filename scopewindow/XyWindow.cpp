/*
 * Shows the XY plot in a window of fixed size. Each refresh asks the view for the record and span
 * shown now, then hands xyplot::draw either two sample spans or a message.
 */
#include "scopewindow/XyWindow.h"

#include "scopewindow/PictureFile.h"
#include "scopewindow/XyPlot.h"
#include "widgets/Colors.h"
#include "widgets/PaintBox.h"

#include <QVBoxLayout>

namespace ui {

XyWindow::XyWindow(QWidget *scope, ScopeView view, std::function<QString()> pictureName)
    : ToolWindow(scope, QStringLiteral("XY-Darstellung")), m_view(std::move(view))
{
    auto *layout = new QVBoxLayout(this);
    // Holds the window at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_plot = new PaintBox(xyplot::kImageSize, Qt::white, this);
    m_plot->setObjectName(QStringLiteral("xyPlot"));
    layout->addWidget(m_plot);
    savePictureAction = addSavePictureAction(*this, *m_plot, std::move(pictureName));
}

void XyWindow::refresh()
{
    if (!isVisible())
        return;
    const record::Record *shown = m_view.shownRecord();
    xyplot::Picture picture;
    picture.color = hotLight();
    const ShownSpan span = m_view.shownSpan();
    if (!shown) {
        picture.message = QStringLiteral("Keine Aufnahme");
    } else if (!span.channelB || shown->b.empty()) {
        picture.message = QStringLiteral("Ohne Kanal B keine XY-Darstellung");
    } else {
        // Both channels are cut by the same span, so equal indices pair samples of one record
        // position. The spans point into the record without copying, hence the drawing at once.
        picture.a = shownSamples(shown->a, span);
        picture.b = shownSamples(shown->b, span);
    }
    xyplot::draw(*m_plot, picture);
}

} // namespace ui
