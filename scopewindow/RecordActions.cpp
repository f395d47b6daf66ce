/*
 * Gives a scope window its actions for saving, opening and copying, and runs the tool windows that
 * belong to it. Handlers read the current record through m_view when they run, so nothing here
 * keeps a record of its own. An opened file goes through m_applyRecord back to the window, and
 * shownChanged then passes the new state on to the tool windows and cursors. Tool windows are
 * built on first use, and toggle opens or hides them while keeping the tick of their action and
 * the remembered state in step.
 */
#include "scopewindow/RecordActions.h"

#include "files/AtomicFile.h"
#include "registry/RecordFiles.h"
#include "registry/Registry.h"
#include "scopewindow/CursorOverlay.h"
#include "scopewindow/FileErrorText.h"
#include "scopewindow/FrequencyWindow.h"
#include "scopewindow/MeasurementWindow.h"
#include "scopewindow/PictureFile.h"
#include "scopewindow/ReplyStatus.h"
#include "scopewindow/XyWindow.h"
#include "widgets/FileDialog.h"
#include "widgets/Guard.h"
#include "widgets/PaintBox.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

namespace ui {
namespace {

// UTF-16 carries any character of the file name over, independent of the local 8-bit encoding.
std::filesystem::path toPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

QString recordFilter()
{
    return QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)");
}

} // namespace

QString openedRecordText(const QString &fileName, const record::Record &shown)
{
    // The count is taken as milliseconds since the epoch and shown in UTC, whatever the computer's
    // time zone.
    const QDateTime captured = QDateTime::fromMSecsSinceEpoch(
        shown.captured.time_since_epoch().count(), Qt::UTC);
    // Both texts go into one arg call: chained calls would replace a "%2" that happens to be part
    // of the file name.
    QString text = QStringLiteral("Datei %1, aufgenommen %2 UTC")
                       .arg(fileName, captured.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    const QString reply = replyStatusText(shown.reply);
    if (!reply.isEmpty())
        text += QStringLiteral(" – ") + reply;
    return text;
}

// The overlay is given the member m_view, since the parameter view has been moved from by then.
// This relies on m_view being declared before m_cursors in the class.
RecordActions::RecordActions(QWidget &window, PaintBox &area, QLabel &statusLine,
                             ScopeView view, std::function<void(const record::Record &)> applyRecord)
    : QObject(&window), m_window(window), m_area(area), m_statusLine(statusLine),
      m_view(std::move(view)), m_applyRecord(std::move(applyRecord)),
      m_cursors(new CursorOverlay(area, statusLine, m_view))
{
    saveRecordAction = addAction("saveRecord", "Aufnahme speichern…",
                                 QKeySequence(Qt::CTRL | Qt::Key_S), &RecordActions::saveRecord);
    openRecordAction = addAction("openRecord", "Aufnahme öffnen…",
                                 QKeySequence(Qt::CTRL | Qt::Key_O), &RecordActions::openRecord);
    savePictureAction =
        addAction("savePicture", "Bild speichern…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                  &RecordActions::savePicture);
    copyPictureAction = addAction("copyPicture", "Bild kopieren",
                                  QKeySequence(Qt::CTRL | Qt::Key_C), &RecordActions::copyPicture);
    measurementsAction = addToolAction("measurements", "Messwerte", QKeySequence(Qt::CTRL | Qt::Key_M),
                                       &RecordActions::toggleMeasurements);
    spectrumAction = addToolAction("spectrum", "Spektrum", QKeySequence(Qt::CTRL | Qt::Key_F),
                                   &RecordActions::toggleSpectrum);
    xyAction = addToolAction("xy", "XY-Darstellung", QKeySequence(Qt::CTRL | Qt::Key_Y),
                             &RecordActions::toggleXy);
    // Nothing is shown yet; shownChanged enables saving once there is a record.
    saveRecordAction->setEnabled(false);
    area.setContextMenuPolicy(Qt::ActionsContextMenu);
    // Has to follow the creation of the three tool actions, which are still null pointers before.
    reopenAfterStart(window, {measurementsAction, spectrumAction, xyAction});
}

QAction *RecordActions::addAction(const char *objectName, const char *text,
                                  QKeySequence shortcut, void (RecordActions::*handler)())
{
    auto *action = new QAction(QString::fromUtf8(text), &m_window);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(shortcut);
    // Active anywhere in the scope's window; a focused edit field keeps its own Ctrl+C.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, guard(this, handler));
    // The window's list makes the shortcut work there; the drawing area's list is its context
    // menu, in the order of these calls.
    m_window.addAction(action);
    m_area.addAction(action);
    return action;
}

QAction *RecordActions::addToolAction(const char *objectName, const char *text, QKeySequence shortcut,
                                      void (RecordActions::*handler)())
{
    QAction *action = addAction(objectName, text, shortcut, handler);
    action->setCheckable(true);
    return action;
}

// onHidden unticks the action but leaves the remembered state alone; that changes in
// onClosedByUser and in toggle. Both callbacks hold the action by reference, so it must outlive
// their use.
void RecordActions::adopt(ToolWindow &tool, QAction &action, const QList<QAction *> &actions)
{
    tool.onHidden = [&action] { action.setChecked(false); };
    tool.onClosedByUser = [&action] { rememberOpen(action, false); };
    tool.addActions(actions);
}

MeasurementWindow &RecordActions::measurementWindow()
{
    if (!m_measurements) {
        m_measurements = new MeasurementWindow(&m_window);
        // All the scope's shortcuts work from the measurement window, Ctrl+M closing it.
        adopt(*m_measurements, *measurementsAction,
              {saveRecordAction, openRecordAction, savePictureAction, copyPictureAction,
               measurementsAction, spectrumAction, xyAction});
    }
    return *m_measurements;
}

FrequencyWindow &RecordActions::frequencyWindow()
{
    if (!m_spectrum) {
        // Runs when a picture is saved, not now, so the name carries the time of the record shown
        // at that moment.
        m_spectrum = new FrequencyWindow(&m_window, m_view, [this] {
            return proposedName(QStringLiteral("png"), QStringLiteral("spektrum"));
        });
        // The tool windows' keys open and close each other; the window saves its own picture
        // with Ctrl+Shift+S, so the scope's other actions stay out of it.
        adopt(*m_spectrum, *spectrumAction, {measurementsAction, spectrumAction, xyAction});
    }
    return *m_spectrum;
}

XyWindow &RecordActions::xyWindow()
{
    if (!m_xy) {
        m_xy = new XyWindow(&m_window, m_view,
                            [this] { return proposedName(QStringLiteral("png"), QStringLiteral("xy")); });
        adopt(*m_xy, *xyAction, {measurementsAction, spectrumAction, xyAction});
    }
    return *m_xy;
}

// Must run after each change of the shown record or span, as the tool windows keep showing the old
// values until told. The measurement window is checked for visibility here because showValues
// measures in any case; one that is hidden gets its values from toggleMeasurements when it opens.
void RecordActions::shownChanged()
{
    const record::Record *shown = m_view.shownRecord();
    saveRecordAction->setEnabled(shown != nullptr);
    // A window not yet built is not open either.
    if (m_measurements && m_measurements->isVisible())
        m_measurements->showValues(shown, m_view.shownSpan());
    if (m_spectrum)
        m_spectrum->refresh();
    if (m_xy)
        m_xy->refresh();
    m_cursors->shownChanged();
}

// Without a record the current time stands in, since a picture can be saved before any capture.
// Tag "xy" with suffix "png" ends the name in "-xy.png"; an empty tag leaves out its hyphen too,
// giving ".png".
QString RecordActions::proposedName(const QString &suffix, const QString &tag) const
{
    const record::Record *shown = m_view.shownRecord();
    const record::Timestamp stamp = shown ? shown->captured : record::now();
    return QString::fromStdString(std::string(m_view.board->name) + "-"
                                  + record::fileStamp(stamp))
           + (tag.isEmpty() ? QString() : "-" + tag) + "." + suffix;
}

void RecordActions::saveRecord()
{
    // The action is disabled without a record, but this public method can also be called directly.
    const record::Record *shown = m_view.shownRecord();
    if (!shown)
        return;
    const auto path = chooseFile(&m_window, {FileDialogMode::Save, QStringLiteral("Aufnahme speichern"),
                                             proposedName(QStringLiteral("csv")), recordFilter(),
                                             QStringLiteral("csv")});
    if (!path)
        return;
    try {
        record::saveRecord(toPath(*path), *shown, files::FifoOpen::FailWithoutReader);
    } catch (const files::FileError &error) {
        // Rethrown with a text for the user; the guard around the action's handler takes it from
        // there.
        throw std::runtime_error(saveErrorText(error).toStdString());
    }
}

void RecordActions::openRecord()
{
    const auto path = chooseFile(&m_window, {FileDialogMode::Open, QStringLiteral("Aufnahme öffnen"),
                                             QString(), recordFilter(), QStringLiteral("csv")});
    if (!path)
        return;
    // Read and checked in full before anything in the window changes.
    const record::Record opened = [&] {
        try {
            return registry::loadRecord(toPath(*path), m_view.board);
        } catch (const record::RecordError &error) {
            throw std::runtime_error(openErrorText(error).toStdString());
        }
    }();
    // If this throws, the lines below are skipped, so the status line does not name a file that
    // was not shown.
    m_applyRecord(opened);
    m_statusLine.setText(openedRecordText(QFileInfo(*path).fileName(), opened));
    shownChanged();
}

void RecordActions::savePicture()
{
    // Qualified with ui::, because the plain name would find this member, which takes no
    // arguments.
    ui::savePicture(&m_window, m_area.image(), proposedName(QStringLiteral("png")));
}

void RecordActions::copyPicture()
{
    QGuiApplication::clipboard()->setImage(m_area.image());
}

// Goes by the window's visibility and not by the action's tick, which Qt has already flipped when
// triggered arrives. Setting the tick here matters when a handler is called directly, and it does
// not emit triggered, so it cannot start another toggle. On closing, the tick is cleared by the
// onHidden callback set in adopt.
void RecordActions::toggle(ToolWindow &tool, QAction &action, const std::function<void()> &prepare)
{
    if (tool.isVisible()) {
        tool.hide();
        rememberOpen(action, false);
        return;
    }
    // Before opening, so that the window does not first appear with values left from an earlier
    // record.
    if (prepare)
        prepare();
    tool.open();
    action.setChecked(true);
    rememberOpen(action, true);
}

void RecordActions::toggleMeasurements()
{
    MeasurementWindow &measurements = measurementWindow();
    // The lambda may hold the window by reference, as toggle runs it before returning.
    toggle(measurements, *measurementsAction,
           [this, &measurements] { measurements.showValues(m_view.shownRecord(), m_view.shownSpan()); });
}

void RecordActions::toggleSpectrum()
{
    // The empty function means no preparation: this window was given m_view and reads the record
    // itself.
    toggle(frequencyWindow(), *spectrumAction, {});
}

void RecordActions::toggleXy()
{
    toggle(xyWindow(), *xyAction, {});
}

} // namespace ui
