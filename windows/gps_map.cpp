#include "windows/gps_map.h"
#include "ui/look.h"

#include "db/cl_gpstrack.h"
#include "db/cl_lib.h"
#include "db/errors.h"
#include "ui_gps_map.h"
#include "windows/gmaps/browser_tools.h"
#include "windows/gmaps/gm_script.h"
#include "windows/gmaps/web_gl.h"

#include <QCoreApplication>
#include <QPointer>
#include <QShortcut>
#include <QShowEvent>
#include <QWebEngineView>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace gmaps;

namespace {

// One side of a list line as a number, read the same under every locale.
double ListNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw EHartlynError(cl_Lib::FloatError(t));
    return cl_Lib::StrToFloat(t);
}

// Whether the web engine runs without Chromium's sandbox: the variable set,
// or --no-sandbox among Chromium's flags or the program's arguments.
bool SandboxDisabled()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const QString noSandbox = QStringLiteral("--no-sandbox");
    const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(noSandbox))
        return true;
    return QCoreApplication::arguments().contains(noSandbox);
}

} // namespace

void TMapForm::RefuseRootWithSandbox()
{
#ifdef Q_OS_UNIX
    // Chromium ends the whole program when asked for its sandbox as root; the
    // sandbox stays on, the window doesn't open.
    if (::geteuid() == 0 && !SandboxDisabled())
        throw EHartlynError(QStringLiteral(
            "Das Kartenfenster kann nicht gestartet werden, solange das Programm als root läuft: Chromium, das die "
            "Karte zeigt, verweigert dann seine Sandbox. Starten Sie HartlynReader als gewöhnlicher Benutzer oder, "
            "auf eigenes Risiko, mit der Umgebungsvariablen QTWEBENGINE_DISABLE_SANDBOX=1."));
#endif
}

TMapForm::TMapForm(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::MapForm>())
{
    // Before the web view is made, which starts Chromium.
    RefuseRootWithSandbox();
    PrepareWebEngineGl();
    ui->setupUi(this);
    FitIntoAvailableArea(*this);
    WebBrowser1 = ui->WebBrowser1;
    // Escape closes the window as it closes the pulse-zone window, also
    // while the map page has the keyboard.
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QDialog::reject);
}

TMapForm::~TMapForm()
{
    FormDestroy(this);
}

void TMapForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow(this);
}

void TMapForm::FormShow(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (Script() != nullptr)
        return;
    auto *script = new TScript(WebBrowser1);
    // The caller frees LatLonList as soon as the window has closed: a late
    // notice from the page must not reach a closed or destroyed window.
    QPointer<TMapForm> self(this);
    script->LoadAPIAsync(
        [self](QObject *sender) {
            if (self && self->isVisible())
                self->InitMap(sender);
        },
        QStringLiteral("default"), QStringLiteral("default"), 0, false, QStringList());
}

void TMapForm::FormDestroy(QObject *Sender)
{
    Q_UNUSED(Sender);
    delete Script();
}

void TMapForm::InitMap(QObject *Sender)
{
    auto *script = qobject_cast<TScript *>(Sender);
    if (!script || !LatLonList)
        return;
    TMaps *maps = script->Google()->Maps();

    TMapOptions mapOptions;
    mapOptions.SetZoom(14);
    mapOptions.SetCenter(maps->LatLng(latm, lonm, true));
    mapOptions.SetMapTypeID(maps->MapTypeID()->Terrain());
    const TMap map = maps->Map(mapOptions);

    TPolylineOptions lineOptions(script);
    lineOptions.SetStrokeColor(WebColorStrToColor(QStringLiteral("#FF0000")));
    lineOptions.SetStrokeOpacity(1.0);
    lineOptions.SetStrokeWeight(2);
    lineOptions.SetGeodesic(true);
    for (int i = 0; i < LatLonList->size(); ++i) {
        const TGPSKoord k = GetListValue(i);
        // A sample without a fix is no point of the track.
        if (!HasFix(k.lat, k.lon))
            continue;
        lineOptions.Path().Push(maps->LatLng(k.lat, k.lon, true));
    }

    TPolyline line = maps->Polyline(lineOptions);
    line.SetMap(map);
}

TGPSKoord TMapForm::GetListValue(int i) const
{
    const QString &line = LatLonList->at(i);
    const qsizetype p = line.indexOf(QLatin1Char('#'));
    TGPSKoord k;
    k.lon = ListNumber(p < 0 ? QString() : line.left(p));
    k.lat = ListNumber(p < 0 ? line : line.mid(p + 1));
    return k;
}
