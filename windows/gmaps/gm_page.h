#pragma once

// The page the map layer loads into the browser, and its own page class.

#include <QString>
#include <QWebEnginePage>

namespace gmaps {

// The HTML of the map page: an element for the map, the message shown when
// the API cannot be loaded, the registry H and the loader H.load(url, ms).
QString MapPageHtml();

// The name of the page's function that the API calls once it has loaded.
inline constexpr const char *ApiCallbackName = "hartlynApiLoaded";

// Console messages of the page pass through here; the given secret (the API
// key) never reaches the log.
class TScriptPage : public QWebEnginePage
{
    Q_OBJECT
public:
    TScriptPage(const QString &secret, QObject *parent);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    QString Scrub(QString text) const;

    QString FSecret;
};

} // namespace gmaps
