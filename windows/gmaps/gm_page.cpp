/*
 * Supplies the map page and masks the secret in its console messages. In the page, H.state goes
 * from idle to loading when H.load runs, then to ready or failed. The web channel object must be
 * registered as "hartlyn"; pageReady is called once the bridge is set, so that later reports can
 * reach it.
 */
#include "windows/gmaps/gm_page.h"

#include <QUrl>

namespace gmaps {

QString MapPageHtml()
{
    // H.load works once per page. The timer covers a script that neither loads nor raises an
    // error, and a callback after the time-out is ignored because the state is no longer loading.
    // A refused key can still turn ready into failed through gm_authFailure.
    return QStringLiteral(R"html(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<style>
html, body { height: 100%; margin: 0; padding: 0; }
#map { position: absolute; left: 0; top: 0; right: 0; bottom: 0; }
#msg { display: none; position: absolute; left: 0; top: 0; right: 0; bottom: 0;
       align-items: center; justify-content: center;
       font: 8pt Tahoma, Verdana, sans-serif; color: #000; background: #fff; }
</style>
<script src="qrc:///qtwebchannel/qwebchannel.js"></script>
<script>
var H = { o: {}, bridge: null, state: "idle", timer: 0 };
H.div = function () { return document.getElementById("map"); };
H.fail = function () {
  if (H.state === "failed") return;
  H.state = "failed";
  clearTimeout(H.timer);
  document.getElementById("map").style.display = "none";
  document.getElementById("msg").style.display = "flex";
  if (H.bridge) H.bridge.apiFailed();
};
H.loaded = function () {
  if (H.state !== "loading") return;
  H.state = "ready";
  clearTimeout(H.timer);
  if (H.bridge) H.bridge.apiLoaded();
};
H.load = function (url, timeoutMs) {
  if (H.state !== "idle") return;
  H.state = "loading";
  var s = document.createElement("script");
  s.async = true;
  s.onerror = H.fail;
  s.src = url;
  H.timer = setTimeout(H.fail, timeoutMs);
  document.head.appendChild(s);
};
window.gm_authFailure = H.fail;
window.hartlynApiLoaded = H.loaded;
new QWebChannel(qt.webChannelTransport, function (channel) {
  H.bridge = channel.objects.hartlyn;
  H.bridge.pageReady();
});
</script>
</head>
<body>
<div id="map"></div>
<div id="msg">Google Maps konnte nicht geladen werden.</div>
</body>
</html>
)html");
}

TScriptPage::TScriptPage(const QString &secret, QObject *parent) : QWebEnginePage(parent), FSecret(secret) {}

void TScriptPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                           int lineNumber, const QString &sourceID)
{
    // The source is masked too, as it can be a script's URL with the secret in it.
    QWebEnginePage::javaScriptConsoleMessage(level, Scrub(message), lineNumber, Scrub(sourceID));
}

QString TScriptPage::Scrub(QString text) const
{
    // Replacing an empty string would put *** between the characters. The percent-encoded form is
    // masked as well, since URLs carry that one.
    if (!FSecret.isEmpty()) {
        text.replace(FSecret, QStringLiteral("***"));
        text.replace(QString::fromLatin1(QUrl::toPercentEncoding(FSecret)), QStringLiteral("***"));
    }
    return text;
}

} // namespace gmaps
