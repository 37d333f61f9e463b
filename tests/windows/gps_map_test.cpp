// The map window "Google Karte" with a real web engine, offscreen, against
// fake_gmaps.js: a stand-in of the maps API that records every call it gets.

#include "db/errors.h"
#include "tests/support/test_env.h"
#include "windows/gmaps/gm_script.h"
#include "windows/gps_map.h"
#include "ui/handler_runner.h"

#include <QApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

using namespace gmaps;

namespace {

// Upper bound in milliseconds for a wait on the page, a signal or the event loop. The page runs
// asynchronously, so the tests poll with qWaitFor, which returns as soon as its condition holds;
// the full time passes only when something fails.
constexpr int WaitMs = 20000;
// Kept as a string because tests append options such as "?delay=1500" before they turn it into a
// QUrl.
const QString FakeApi = QStringLiteral("qrc:/fake_gmaps.js");
const QString Message = QStringLiteral("Google Maps konnte nicht geladen werden.");

// The value of a JavaScript expression in the window's page, through JSON.
QJsonValue Eval(TMapForm *form, const QString &expression)
{
    bool done = false;
    QString json;
    // runJavaScript returns at once and the callback runs later from the event loop, hence the
    // wait on done below. The parentheses make the text an expression, and the object around it
    // lets a bare number, string or boolean travel as a JSON document.
    form->WebBrowser1->page()->runJavaScript(QStringLiteral("JSON.stringify({v: (%1)})").arg(expression),
                                             [&](const QVariant &result) {
                                                 json = result.toString();
                                                 done = true;
                                             });
    if (!QTest::qWaitFor([&] { return done; }, WaitMs))
        ADD_FAILURE() << "no answer from the page for " << expression.toStdString();
    // An expression that is undefined in JavaScript is dropped by JSON.stringify, so "v" is
    // missing and the result is an undefined QJsonValue. Its toArray(), toString() and toInt()
    // then give empty values or 0, as they do after a timeout.
    return QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("v"));
}

// Until fakeCalls exists in the page the fallback gives an empty array, so this can be polled from
// the moment the window opens.
QJsonArray Calls(TMapForm *form) { return Eval(form, QStringLiteral("window.fakeCalls || []")).toArray(); }

// Keeps the order of the recording, so at(0) of the result is the first call of fn.
QJsonArray CallsOf(const QJsonArray &calls, const QString &fn)
{
    QJsonArray out;
    for (const QJsonValue &c : calls)
        if (c[QStringLiteral("fn")].toString() == fn)
            out.append(c);
    return out;
}

// Waits until the page has recorded a call fn; returns all calls then.
QJsonArray WaitForCall(TMapForm *form, const QString &fn)
{
    QJsonArray calls;
    const bool seen = QTest::qWaitFor(
        [&] {
            // Each poll replaces the whole list. The returned list is therefore the snapshot in
            // which fn was first seen, and calls recorded after it are not in it.
            calls = Calls(form);
            return !CallsOf(calls, fn).isEmpty();
        },
        WaitMs);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a timeout the caller goes on with the last snapshot.
    EXPECT_TRUE(seen) << "the page never saw " << fn.toStdString();
    return calls;
}

// QString::number ignores the default locale and writes a decimal point, so the comparisons read
// the same under the German locale.
QString Fixed6(double v) { return QString::number(v, 'f', 6); }

// Runs every event posted so far (a queued flush of statements to the page
// among them), and those they post in turn, up to the marker posted here.
void RunPostedEvents()
{
    bool reached = false;
    QMetaObject::invokeMethod(
        qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
    if (!QTest::qWaitFor([&] { return reached; }, WaitMs))
        ADD_FAILURE() << "the event loop did not reach the marker";
}

// Holds one map window at a time together with what it depends on. The widget FOwner is the
// window's parent, and FList must outlive any reading through the window's raw LatLonList pointer.
// Tests call Open, let the page work, and either Close the window themselves or leave it to
// TearDown.
class MapFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The address is global to TScript, so it is set before a window opens. A test that needs
        // another address sets it again before it calls Open.
        TScript::SetApiUrlForTests(QUrl(FakeApi));
        FOwner = std::make_unique<QWidget>();
        // Smaller than the map window and in the middle of the screen, so
        // that the window centred over it fits on the screen.
        QRect owner(0, 0, 500, 350);
        owner.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        FOwner->setGeometry(owner);
        FOwner->show();
    }

    void TearDown() override
    {
        // The window goes before its parent. Were FOwner destroyed first, it would delete the
        // window as its child and leave FForm pointing at freed memory.
        Release();
        FOwner.reset();
        TScript::SetApiUrlForTests(QUrl());
        // Done here and not in the test that sets the key, so that it also happens when a failed
        // ASSERT leaves that test early.
        qunsetenv("HARTLYN_GOOGLE_MAPS_KEY");
    }

    // As the main window does it: a window owned by the main window, the
    // list and the centre set, shown modally.
    TMapForm *Open(const QStringList &lines, double latm = 48.1, double lonm = 9.5)
    {
        // The fixture keeps its own copy of the lines, as the window only gets a pointer. A second
        // Open needs a Close before it, since both FList and FForm are overwritten here.
        FList = std::make_unique<QStringList>(lines);
        FForm = new TMapForm(FOwner.get());
        FForm->LatLonList = FList.get();
        FForm->latm = latm;
        FForm->lonm = lonm;
        // open() returns at once, unlike exec(), so the test can go on driving the event loop
        // while the window is modal.
        FForm->open();
        return FForm;
    }

    // As the main window does it after the modal wait: list freed, window
    // released; the window goes once the loop runs.
    void Close()
    {
        // Hides the window first; the list is then freed while the window object still exists, and
        // the object itself goes in Release.
        if (FForm)
            FForm->reject();
        FList.reset();
        Release();
    }

    void Release()
    {
        if (FForm) {
            FForm->deleteLater();
            // deleteLater only queues the deletion, so the window is still alive here and the
            // QPointer can be attached. It turns null when the window is really destroyed, which
            // the wait below checks. With FForm already cleared, a second Release does nothing.
            QPointer<TMapForm> gone(FForm);
            FForm = nullptr;
            EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, WaitMs));
        }
    }

    std::unique_ptr<QWidget> FOwner;
    std::unique_ptr<QStringList> FList;
    TMapForm *FForm = nullptr;
};

TEST_F(MapFormTest, WindowLayout)
{
    TMapForm *form = Open({});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Google Karte"));
    EXPECT_EQ(form->size(), QSize(705, 431));
    EXPECT_EQ(form->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(form->font().pointSize(), 8);
    EXPECT_EQ(form->WebBrowser1->objectName(), QStringLiteral("WebBrowser1"));
    EXPECT_EQ(form->WebBrowser1->geometry(), form->rect());
    const QPoint offset = form->geometry().center() - FOwner->geometry().center();
    // The two centres may differ by a few pixels, horizontal and vertical distance added: an
    // offset of (2, -2) gives 4 and passes, (3, 2) gives 5 and fails.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    EXPECT_TRUE(form->isModal());
}

// Escape closes the window, also when the map page has the keyboard.
TEST_F(MapFormTest, EscapeClosesTheWindow)
{
    TMapForm *form = Open({QStringLiteral("9.500000 # 48.100000")});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // The key is sent only once the line is on the map, so the page is loaded and able to take the
    // keyboard.
    WaitForCall(form, QStringLiteral("setMap"));
    form->activateWindow();
    form->WebBrowser1->setFocus();
    // The web view can pass the focus on to a child widget of its own, so the key goes to
    // whichever widget really has it. The view itself stands in when no widget has the focus.
    QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : form->WebBrowser1;
    ASSERT_TRUE(keyboard == form->WebBrowser1 || form->WebBrowser1->isAncestorOf(keyboard));
    QTest::keyClick(keyboard, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, WaitMs));
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
}

// The map and the line as the window builds them, under the German locale
// and under one with a decimal point (where the list's numbers must read the
// same).
class MapFormLocaleTest : public MapFormTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(MapFormLocaleTest, BuildsTerrainMapAndRedTrackLine)
{
    // Set before Open, so that both building the page's statements and reading the list run under
    // the parameter's locale.
    testenv::LocaleGuard locale{QLocale(QString::fromLatin1(GetParam()))};
    // Each line is longitude, then latitude. Only a line with both values zero is left out of the
    // track; a single zero is a valid position.
    const QStringList lines = {
        QStringLiteral("9.500000 # 48.100000"),
        QStringLiteral("0.000000 # 0.000000"), // no fix
        QStringLiteral("-0.127758 # -51.507351"),
        QStringLiteral("9.123457 # 48.765432"),
        QStringLiteral("0.000000 # 12.500000"), // on the meridian: a fix
    };
    TMapForm *form = Open(lines, 48.4367665, 9.3117285);
    const QJsonArray calls = WaitForCall(form, QStringLiteral("setMap"));

    // Every call in order.
    QStringList order;
    for (const QJsonValue &c : calls)
        order << c[QStringLiteral("fn")].toString();
    // The first LatLng is the map's centre. Five lines less the one without a fix give four pairs
    // of LatLng and push, and the line is created only after its points are complete.
    EXPECT_EQ(order.join(QLatin1Char(' ')),
              QStringLiteral("script callback LatLng MapTypeId.TERRAIN Map MVCArray"
                             " LatLng push LatLng push LatLng push LatLng push Polyline setMap"));

    const QJsonObject map = CallsOf(calls, QStringLiteral("Map")).at(0).toObject();
    const QJsonObject mapOpts = map[QStringLiteral("opts")].toObject();
    EXPECT_EQ(map[QStringLiteral("div")].toString(), QStringLiteral("map"));
    EXPECT_EQ(mapOpts[QStringLiteral("zoom")].toDouble(), 14);
    // The centre is compared unrounded: it is handed over as a number with seven decimals and must
    // not be cut to the six of the list.
    EXPECT_EQ(mapOpts[QStringLiteral("center")][QStringLiteral("lat")].toDouble(), 48.4367665);
    EXPECT_EQ(mapOpts[QStringLiteral("center")][QStringLiteral("lng")].toDouble(), 9.3117285);
    EXPECT_EQ(mapOpts[QStringLiteral("center")][QStringLiteral("noWrap")].toBool(), true);
    EXPECT_EQ(mapOpts[QStringLiteral("mapTypeId")].toString(), QStringLiteral("terrain"));

    const QJsonObject line = CallsOf(calls, QStringLiteral("Polyline")).at(0).toObject();
    const QJsonObject lineOpts = line[QStringLiteral("opts")].toObject();
    EXPECT_EQ(lineOpts[QStringLiteral("strokeColor")].toString(), QStringLiteral("#FF0000"));
    EXPECT_EQ(lineOpts[QStringLiteral("strokeOpacity")].toDouble(), 1.0);
    EXPECT_EQ(lineOpts[QStringLiteral("strokeWeight")].toDouble(), 2);
    EXPECT_EQ(lineOpts[QStringLiteral("geodesic")].toBool(), true);
    // The recording names objects by id. This one ties the line to its point array: the MVCArray
    // below and the target of each push must carry the same id.
    const int path = lineOpts[QStringLiteral("path")][QStringLiteral("mvc")].toInt();
    EXPECT_EQ(CallsOf(calls, QStringLiteral("MVCArray")).at(0)[QStringLiteral("id")].toInt(), path);

    // The track's fixes in order, six decimals and signs as in the list.
    QStringList pushed;
    for (const QJsonValue &p : CallsOf(calls, QStringLiteral("push"))) {
        EXPECT_EQ(p[QStringLiteral("target")].toInt(), path);
        const QJsonValue pos = p[QStringLiteral("arg")];
        EXPECT_TRUE(pos[QStringLiteral("noWrap")].toBool());
        // Puts the position back into the list's own form, longitude first, so that it can be
        // compared with the input lines as text. Swapped coordinates, a lost sign or a lost
        // decimal would show.
        pushed << Fixed6(pos[QStringLiteral("lng")].toDouble()) + QStringLiteral(" # ")
                      + Fixed6(pos[QStringLiteral("lat")].toDouble());
    }
    EXPECT_EQ(pushed, QStringList({lines[0], lines[2], lines[3], lines[4]}));

    const QJsonObject setMap = CallsOf(calls, QStringLiteral("setMap")).at(0).toObject();
    // The call must be made on the line and receive the map, so both ids are checked against the
    // objects recorded earlier.
    EXPECT_EQ(setMap[QStringLiteral("target")].toInt(), line[QStringLiteral("id")].toInt());
    EXPECT_EQ(setMap[QStringLiteral("map")].toInt(), map[QStringLiteral("id")].toInt());

    // The page's message element must stay hidden when loading succeeds; the failure test below
    // covers the opposite case.
    EXPECT_EQ(Eval(form, QStringLiteral("getComputedStyle(document.getElementById('msg')).display")).toString(),
              QStringLiteral("none"));
}

INSTANTIATE_TEST_SUITE_P(Locales, MapFormLocaleTest, ::testing::Values("de_DE", "en_US"),
                         [](const auto &info) { return std::string(info.param); });

TEST_F(MapFormTest, EmptyTrackGivesALineWithoutPoints)
{
    // The centre lies outside any valid latitude and longitude, and the list is empty. The window
    // must still build the map and attach a line, just without points.
    TMapForm *form = Open({}, 99999.9, 99999.9);
    const QJsonArray calls = WaitForCall(form, QStringLiteral("setMap"));
    EXPECT_TRUE(CallsOf(calls, QStringLiteral("push")).isEmpty());
    EXPECT_EQ(CallsOf(calls, QStringLiteral("Polyline")).size(), 1);
}

TEST_F(MapFormTest, DayLongTrackReachesThePageWhole)
{
    // 24 hours of one-second samples: the calls go to the page in batches.
    QStringList lines;
    lines.reserve(86400);
    // A step of 0.00001 degrees survives the six decimals, so each line is distinct. The last one,
    // i = 86399, is 9.863990 # -48.863990.
    for (int i = 0; i < 86400; ++i)
        lines << QStringLiteral("%1 # %2").arg(Fixed6(9.0 + i * 1e-5), Fixed6(-48.0 - i * 1e-5));
    TMapForm *form = Open(lines);
    // Asks the page for a single boolean instead of using WaitForCall, which would fetch the whole
    // recording as JSON on each poll. The limit is longer than WaitMs because of the amount of
    // data.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Eval(form, QStringLiteral("(window.fakeCalls || []).some(c => c.fn === 'setMap')")).toBool(); },
        60000));
    // Only the number of points and the first and last of them come back. Together they show that
    // no batch was lost and that the ends are in place.
    const QJsonArray summary = Eval(form, QStringLiteral("(function () {"
                                                         "  var p = fakeCalls.filter(c => c.fn === 'push');"
                                                         "  return [p.length, p[0].arg, p[p.length - 1].arg];"
                                                         "})()"))
                                   .toArray();
    ASSERT_EQ(summary.size(), 3);
    EXPECT_EQ(summary[0].toInt(), 86400);
    EXPECT_EQ(Fixed6(summary[1][QStringLiteral("lng")].toDouble()), QStringLiteral("9.000000"));
    EXPECT_EQ(Fixed6(summary[2][QStringLiteral("lng")].toDouble()), Fixed6(9.0 + 86399 * 1e-5));
    EXPECT_EQ(Fixed6(summary[2][QStringLiteral("lat")].toDouble()), Fixed6(-48.0 - 86399 * 1e-5));
}

TEST_F(MapFormTest, EveryOpeningLoadsTheApiAgain)
{
    EXPECT_EQ(Script(), nullptr);
    TMapForm *first = Open({QStringLiteral("9.500000 # 48.100000")});
    TScript *firstScript = Script();
    ASSERT_NE(firstScript, nullptr);
    // Looking the script up by its browser must find the same object as the call without an
    // argument.
    EXPECT_EQ(Script(first->WebBrowser1), firstScript);
    WaitForCall(first, QStringLiteral("setMap"));
    // A plain pointer could not tell whether the object is gone; the QPointer turns null when it
    // is destroyed. Close waits for the window's destruction, so the check right after it is
    // reliable.
    QPointer<TScript> firstGone(firstScript);
    Close();
    EXPECT_TRUE(firstGone.isNull()) << "the window's destruction frees its script object";
    EXPECT_EQ(Script(), nullptr);

    TMapForm *second = Open({QStringLiteral("9.600000 # 48.200000")});
    ASSERT_NE(Script(), nullptr);
    const QJsonArray calls = WaitForCall(second, QStringLiteral("setMap"));
    // A page kept from the first window would show two script entries here.
    EXPECT_EQ(CallsOf(calls, QStringLiteral("script")).size(), 1) << "a fresh page that loaded the API itself";
    EXPECT_EQ(CallsOf(calls, QStringLiteral("push")).at(0)[QStringLiteral("arg")][QStringLiteral("lat")].toDouble(),
              48.2);
}

TEST_F(MapFormTest, ClosedBeforeTheApiIsReadyBuildsNothing)
{
    TScript::SetApiUrlForTests(QUrl(FakeApi + QStringLiteral("?delay=1500")));
    TMapForm *form = Open({QStringLiteral("9.500000 # 48.100000")});
    // The spy is attached before the event loop runs again, so the signal cannot be missed.
    QSignalSpy loaded(Script(), &TScript::APILoaded);
    WaitForCall(form, QStringLiteral("script"));

    // The user closes the window; the API turns up afterwards.
    form->reject();
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(loaded.wait(WaitMs));
    // Whatever the window sent in answer is queued to the page before the
    // calls are read back.
    RunPostedEvents();
    const QJsonArray calls = Calls(form);
    // One callback shows that the API did answer, so the empty lists below mean that the window
    // chose not to build and not that nothing had arrived yet.
    EXPECT_EQ(CallsOf(calls, QStringLiteral("callback")).size(), 1);
    for (const char *fn : {"LatLng", "Map", "MVCArray", "Polyline", "setMap"})
        EXPECT_TRUE(CallsOf(calls, QLatin1String(fn)).isEmpty()) << fn;
    Close();
}

// What the error display was handed while it lives; the log takes over again
// afterwards.
class TShownErrors
{
public:
    TShownErrors()
    {
        // The list is shared by all instances, so messages from an earlier test are dropped before
        // the display is installed.
        Shown().clear();
        THandlerRunner::SetErrorDisplay([](const QString &message) { Shown() << message; });
    }
    ~TShownErrors() { THandlerRunner::SetErrorDisplay(nullptr); }
    // Static, so that the display's lambda needs no capture and the messages do not depend on the
    // lifetime of one object. It is created on first use.
    static QStringList &Shown()
    {
        static QStringList shown;
        return shown;
    }
};

TEST_F(MapFormTest, AnErrorOfTheApiCallbackEndsAtTheErrorDisplay)
{
    // Declared before Open, so that the display is in place for the whole life of the window's
    // work in this test.
    const TShownErrors errors;
    // The list line is no position: building the map fails once the API is
    // there, in the call the event loop makes.
    Open({QStringLiteral("abc # 48.1")});
    QSignalSpy loaded(Script(), &TScript::APILoaded);
    ASSERT_TRUE(loaded.wait(WaitMs));
    RunPostedEvents();
    // Comparing with a list of one element also shows that the error is reported exactly once.
    EXPECT_EQ(TShownErrors::Shown(), QStringList{QStringLiteral("'abc' ist kein gültiger Gleitkommawert")});
    Close();
}

TEST_F(MapFormTest, ReleasedBeforeTheApiIsReady)
{
    TScript::SetApiUrlForTests(QUrl(FakeApi + QStringLiteral("?delay=500")));
    TMapForm *form = Open({QStringLiteral("9.500000 # 48.100000")});
    WaitForCall(form, QStringLiteral("script"));
    // Destroys the window and its page while the answer of the API is still outstanding.
    Close();
    EXPECT_EQ(Script(), nullptr);
    // Past the moment the API would have answered (a page started later with
    // the same delay has its answer): nothing may be left to call.
    QWebEnginePage later;
    // This page starts its request after the first one did and with the same delay, so its answer
    // marks a time by which the first would have arrived. The base address qrc:/ lets the HTML
    // load a script from the resources.
    later.setHtml(QStringLiteral("<script>function answered() { document.title = 'answered'; }</script>"
                                 "<script src='%1?delay=500&callback=answered'></script>")
                      .arg(FakeApi),
                  QUrl(QStringLiteral("qrc:/")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return later.title() == QLatin1String("answered"); }, WaitMs));
    RunPostedEvents();
}

// When the API cannot be loaded the page says so in place of the map.
class MapFormFailureTest : public MapFormTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(MapFormFailureTest, ShowsTheGermanMessage)
{
    // Replaces the address from SetUp: once with a script that does not exist, once with one that
    // loads but refuses the key.
    TScript::SetApiUrlForTests(QUrl(QString::fromLatin1(GetParam())));
    TMapForm *form = Open({QStringLiteral("9.500000 # 48.100000")});
    QSignalSpy failed(Script(), &TScript::APILoadFailed);
    ASSERT_TRUE(failed.wait(WaitMs));
    EXPECT_TRUE(Script()->Failed());
    // innerText leaves out elements that are not displayed, so the exact match also shows that no
    // other text is visible.
    EXPECT_EQ(Eval(form, QStringLiteral("document.body.innerText")).toString().trimmed(), Message);
    EXPECT_EQ(Eval(form, QStringLiteral("getComputedStyle(document.getElementById('map')).display")).toString(),
              QStringLiteral("none"));
    const QJsonArray calls = Calls(form);
    for (const char *fn : {"Map", "Polyline"})
        EXPECT_TRUE(CallsOf(calls, QLatin1String(fn)).isEmpty()) << fn;
    form->reject();
    EXPECT_FALSE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Load, MapFormFailureTest,
                         ::testing::Values("qrc:/no_such_gmaps.js", "qrc:/fake_gmaps.js?auth=fail"),
                         [](const auto &info) { return info.index == 0 ? "MissingScript" : "KeyRefused"; });

TEST_F(MapFormTest, KeyReachesTheApiAddressOnly)
{
    const QString key = QStringLiteral("hkTest-Key_4711xyz");
    // Must be set before Open, which starts the loading of the API. TearDown removes it again.
    qputenv("HARTLYN_GOOGLE_MAPS_KEY", key.toUtf8());
    TMapForm *form = Open({QStringLiteral("9.500000 # 48.100000")});
    const QJsonArray calls = WaitForCall(form, QStringLiteral("setMap"));

    const QUrl api(CallsOf(calls, QStringLiteral("script")).at(0)[QStringLiteral("url")].toString());
    const QUrlQuery query(api);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("key")), key);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("callback")), QStringLiteral("hartlynApiLoaded"));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("language")));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("region")));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("v")));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("libraries")));

    // The recorded script address carries the key by design, so that entry is left out before the
    // other calls are searched for it.
    QJsonArray others;
    for (const QJsonValue &c : calls)
        if (c[QStringLiteral("fn")].toString() != QLatin1String("script"))
            others.append(c);
    EXPECT_FALSE(QString::fromUtf8(QJsonDocument(others).toJson()).contains(key));
    // In the whole document only the script element that loads the API.
    EXPECT_EQ(Eval(form, QStringLiteral("document.documentElement.outerHTML.split(%1).length - 1")
                             .arg(QStringLiteral("'") + key + QStringLiteral("'")))
                  .toInt(),
              1);
    for (const char *text : {"document.body.innerText", "document.title", "location.href", "document.referrer"})
        EXPECT_FALSE(Eval(form, QLatin1String(text)).toString().contains(key)) << text;
    // The same check on the Qt side, for what the view and the window themselves report.
    EXPECT_FALSE(form->WebBrowser1->url().toString().contains(key));
    EXPECT_FALSE(form->WebBrowser1->title().contains(key));
    EXPECT_FALSE(form->windowTitle().contains(key));
}

TEST_F(MapFormTest, WithoutKeyTheApiIsAskedWithoutOne)
{
    TMapForm *form = Open({});
    // The address is already complete when the script is recorded, so there is no need to wait for
    // the map.
    const QJsonArray calls = WaitForCall(form, QStringLiteral("script"));
    const QUrlQuery query(QUrl(CallsOf(calls, QStringLiteral("script")).at(0)[QStringLiteral("url")].toString()));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("key")));
}

// Reading the list's lines: the form Button6Click writes (decimal point) and
// the decimal comma, under every locale.
TEST(MapFormListValue, ReadsPointAndCommaUnderEveryLocale)
{
    struct Case
    {
        // The line has longitude first, while the expected values that follow are latitude, then
        // longitude.
        const char *line;
        double lat, lon;
    };
    const Case cases[] = {
        {"9.500000 # 48.100000", 48.1, 9.5},
        {"9,500000 # 48,100000", 48.1, 9.5},
        {"-0.127758 # -51.507351", -51.507351, -0.127758},
        {"  -73.985664   #   40.748441  ", 40.748441, -73.985664},
        {"0.000000 # 0.000000", 0, 0},
        {"179.999999 # -89.999999", -89.999999, 179.999999},
    };
    QWidget owner;
    // The window is never opened, since GetListValue needs only LatLonList. Declared after its
    // owner, it is destroyed first, so the owner never tries to delete an object on the stack.
    TMapForm form(&owner);
    for (const QLocale &locale : {testenv::German(), testenv::English()}) {
        testenv::LocaleGuard guard(locale);
        QStringList list;
        for (const Case &c : cases)
            list << QString::fromLatin1(c.line);
        form.LatLonList = &list;
        for (int i = 0; i < list.size(); ++i) {
            const TGPSKoord k = form.GetListValue(i);
            // Compared exactly and not within a tolerance: reading the text must give the same
            // double as the literal in the table. The line with two zeros is returned as it stands
            // here.
            EXPECT_EQ(k.lat, cases[i].lat) << cases[i].line << " " << locale.name().toStdString();
            EXPECT_EQ(k.lon, cases[i].lon) << cases[i].line << " " << locale.name().toStdString();
        }
    }
}

TEST(MapFormListValue, RaisesForLinesThatAreNoPositions)
{
    QWidget owner;
    TMapForm form(&owner);
    // In order: no separator, a longitude that is no number, an empty latitude, and a latitude
    // with two decimal points.
    const QStringList list = {QStringLiteral("9.5 48.1"), QStringLiteral("abc # 48.1"), QStringLiteral("9.5 # "),
                              QStringLiteral("9.5 # 48.1.2")};
    form.LatLonList = &list;
    for (int i = 0; i < list.size(); ++i)
        EXPECT_THROW(form.GetListValue(i), EHartlynError) << list[i].toStdString();
    try {
        form.GetListValue(1);
    } catch (const EHartlynError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'abc' ist kein gültiger Gleitkommawert"));
    }
}

} // namespace
