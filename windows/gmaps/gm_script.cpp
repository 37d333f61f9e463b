/*
 * Loads the Google Maps API into a browser page and sends JavaScript to it. LoadAPIAsync installs
 * a fresh page with the web channel; the page's report through the bridge leads to PageReady,
 * which starts the loader, and ApiLoaded or ApiFailed then ends the Loading state. Exec gathers
 * statements in FPending and Flush sends them in order. The newest TScript is kept in a static
 * pointer, where Script finds it.
 */
#include "windows/gmaps/gm_script.h"

#include "windows/gmaps/gm_bridge.h"
#include "windows/gmaps/gm_page.h"
#include "ui/handler_runner.h"

#include <QWebChannel>
#include <QWebEngineView>

namespace gmaps {

namespace {

// How long the page waits for the API before it gives up.
constexpr int ApiTimeoutMs = 30000;
// Statements gathered before they are sent without waiting for the loop.
constexpr qsizetype FlushSize = 512 * 1024;

// The QPointer turns null by itself when the object is destroyed, so Script never returns a dead
// one.
QPointer<TScript> &LastScript()
{
    static QPointer<TScript> last;
    return last;
}

QUrl &TestApiUrl()
{
    static QUrl url;
    return url;
}

QString ApiKey() { return qEnvironmentVariable("HARTLYN_GOOGLE_MAPS_KEY").trimmed(); }

QString Param(const char *name, const QString &value)
{
    return QLatin1String(name) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

TScript *Script(QWebEngineView *browser)
{
    TScript *last = LastScript().data();
    // Only the newest object is known: asking for another browser gives null, while a null browser
    // accepts whichever is there.
    if (browser && last && last->Browser() != browser)
        return nullptr;
    return last;
}

void TScript::SetApiUrlForTests(const QUrl &url) { TestApiUrl() = url; }

TScript::TScript(QWebEngineView *browser)
    : FBrowser(browser), FChannel(new QWebChannel(this)), FBridge(new TScriptBridge(this)), FGoogle(this)
{
    LastScript() = this;
    FChannel->registerObject(QStringLiteral("hartlyn"), FBridge);
    connect(FBridge, &TScriptBridge::PageReady, this, &TScript::PageReady);
    connect(FBridge, &TScriptBridge::ApiLoaded, this, &TScript::ApiLoaded);
    connect(FBridge, &TScriptBridge::ApiFailed, this, &TScript::ApiFailed);
}

TScript::~TScript()
{
    // The channel is a child of this object and dies with it, but the page may live on. It is
    // detached only if the page still uses this channel.
    if (FBrowser && FBrowser->page() && FBrowser->page()->webChannel() == FChannel)
        FBrowser->page()->setWebChannel(nullptr);
}

void TScript::LoadAPIAsync(TNotifyEvent callback, const QString &language, const QString &region, int version,
                           bool sensor, const QStringList &libraries)
{
    Q_UNUSED(sensor);
    if (!FBrowser)
        return;
    FCallback = std::move(callback);
    FApiUrl = ApiUrl(language, region, version, libraries);
    // Statements still waiting name objects in the old page's registry, which the new page doesn't
    // have.
    FPending.clear();
    FState = TState::Loading;

    auto *page = new TScriptPage(ApiKey(), FBrowser);
    // Set before the HTML is loaded, so that the channel is there when the page's scripts start.
    page->setWebChannel(FChannel);
    FBrowser->setPage(page);
    page->setHtml(MapPageHtml(), QUrl(QStringLiteral("qrc:/hartlyn/gmaps/")));
}

QString TScript::ApiUrl(const QString &language, const QString &region, int version,
                        const QStringList &libraries) const
{
    const QUrl base = TestApiUrl().isEmpty() ? QUrl(QStringLiteral("https://maps.googleapis.com/maps/api/js"))
                                             : TestApiUrl();
    QStringList params;
    // Empty values, "default" and version 0 leave their parameter out: language "de" and version 3
    // without a key, region or libraries give callback, language=de and v=3.
    params << Param("callback", QLatin1String(ApiCallbackName));
    const QString key = ApiKey();
    if (!key.isEmpty())
        params << Param("key", key);
    if (!language.isEmpty() && language != QLatin1String("default"))
        params << Param("language", language);
    if (!region.isEmpty() && region != QLatin1String("default"))
        params << Param("region", region);
    if (version != 0)
        params << Param("v", QString::number(version));
    if (!libraries.isEmpty())
        params << Param("libraries", libraries.join(QLatin1Char(',')));
    const QString url = base.toString(QUrl::FullyEncoded);
    return url + (base.hasQuery() ? QLatin1Char('&') : QLatin1Char('?')) + params.join(QLatin1Char('&'));
}

void TScript::PageReady()
{
    if (FState != TState::Loading || !FBrowser)
        return;
    FBrowser->page()->runJavaScript(QStringLiteral("H.load(%1,%2);").arg(js::String(FApiUrl)).arg(ApiTimeoutMs));
}

void TScript::ApiLoaded()
{
    // A success reported after a failure is ignored; only another LoadAPIAsync leaves the Failed
    // state.
    if (FState != TState::Loading)
        return;
    FState = TState::Ready;
    // The callback runs from the event loop, never inside the channel's
    // message handling, and not at all once this object is gone. Its errors
    // end at the error display.
    QMetaObject::invokeMethod(
        this,
        [this] {
            THandlerRunner::Run([this] {
                emit APILoaded();
                if (FCallback)
                    FCallback(this);
            });
        },
        Qt::QueuedConnection);
}

void TScript::ApiFailed()
{
    // Also after a successful load: the API reports a refused key late.
    FState = TState::Failed;
    emit APILoadFailed();
}

void TScript::Exec(const QString &statement)
{
    // Only the statement that starts a batch queues a Flush; those that follow before the event
    // loop runs join it and go out in one call.
    const bool first = FPending.isEmpty();
    FPending += statement;
    FPending += QLatin1Char('\n');
    // A batch that reaches the limit goes out at once. The Flush queued earlier then finds
    // nothing, or sends what has gathered since.
    if (FPending.size() >= FlushSize)
        Flush();
    else if (first)
        QMetaObject::invokeMethod(this, &TScript::Flush, Qt::QueuedConnection);
}

void TScript::Flush()
{
    if (FPending.isEmpty())
        return;
    if (FBrowser)
        FBrowser->page()->runJavaScript(FPending);
    // Cleared even when the browser is gone, so statements without a page are dropped instead of
    // piling up.
    FPending.clear();
}

} // namespace gmaps
