/*
 * Turns a TCX or GPX stream into a TRecording in one forward pass. Parse keeps the path of open
 * elements, Root picks the format from the first element, and Start hands later elements to
 * StartTcx or StartGpx, which collect values in a single point under construction. End completes
 * that point and either stores it or counts it as lacking a time. Unreadable numbers just leave a
 * value unset, while a broken or unsuitable file raises EHartlynError.
 */
#include "tools/recording.h"

#include "db/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <cmath>

namespace {

// Reads exactly count ASCII digits from position at; signs, blanks and text that is too short
// fail. On failure value may hold a partial number, so callers must look at the result first.
bool Digits(QStringView text, qsizetype at, qsizetype count, int &value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

// Refuses "inf" and "nan" as well as text that isn't a number. Empty text fails too, which is how
// a missing attribute is noticed.
bool ToDouble(const QString &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok); // always with a decimal point
    return ok && std::isfinite(value);
}

QString Where(const QString &displayName) { return QDir::toNativeSeparators(displayName); }

class TRecordingParser
{
public:
    // The reader keeps a pointer to the device, which must stay open until Parse returns. The
    // state is never reset, so a parser serves for one document.
    TRecordingParser(QIODevice &device, const QString &displayName) : FXml(&device), FName(displayName) {}

    TRecording Parse()
    {
        // atEnd() also becomes true after an XML error, so malformed input leaves the loop and is
        // reported below instead of returning the points read so far.
        while (!FXml.atEnd()) {
            FXml.readNext();
            if (FXml.isStartElement()) {
                // Pushed before the handlers run, because they take the element's name from the
                // end of the path. An end element is popped only after End has looked at it.
                FPath.push_back(FXml.name().toString());
                if (FPath.size() == 1)
                    Root();
                else
                    Start();
            } else if (FXml.isEndElement()) {
                End();
                FPath.pop_back();
            }
        }
        if (FXml.hasError())
            throw EHartlynError(QStringLiteral("'%1' ist keine gültige XML-Datei (Zeile %2): %3")
                                    .arg(Where(FName))
                                    .arg(FXml.lineNumber())
                                    .arg(FXml.errorString()));
        if (FResult.Format.isEmpty())
            throw EHartlynError(QStringLiteral("'%1' ist weder eine TCX- noch eine GPX-Datei").arg(Where(FName)));
        if (FResult.Points.empty())
            throw EHartlynError(QStringLiteral("'%1' enthält keine Trackpunkte mit Zeitangabe").arg(Where(FName)));
        return FResult;
    }

private:
    // Has to set Format before any other element arrives, since Start chooses its branch by it.
    // Another root element stops the reading at once.
    void Root()
    {
        const QStringView name = FXml.name();
        if (name == u"TrainingCenterDatabase")
            FResult.Format = QStringLiteral("TCX");
        else if (name == u"gpx")
            FResult.Format = QStringLiteral("GPX");
        else
            throw EHartlynError(QStringLiteral("'%1' ist weder eine TCX- noch eine GPX-Datei").arg(Where(FName)));
    }

    // Relies on the current element still being the last entry of the path, so it must be asked
    // before Text() is called.
    QString Parent() const { return FPath.size() >= 2 ? FPath[FPath.size() - 2] : QString(); }

    // The text of a leaf element; the reader then stands on its end.
    QString Text()
    {
        const QString text = FXml.readElementText(QXmlStreamReader::IncludeChildElements);
        // readElementText() has consumed the end tag, so the loop in Parse won't see it. Without
        // this pop the path would keep one stale name per leaf and Parent() would answer wrongly.
        FPath.pop_back();
        return text.trimmed();
    }

    void Start()
    {
        // This refers to the last entry of FPath, which Text() removes. A branch that has called
        // Text() must not use the name again.
        const QString &name = FPath.back();
        if (FResult.Format == u"TCX")
            StartTcx(name);
        else
            StartGpx(name);
    }

    void StartTcx(const QString &name)
    {
        if (name == u"Trackpoint") {
            FInPoint = true;
            FPoint = TTrackPoint();
            FPointHasTime = false;
            return;
        }
        // Outside a track point two things count: the sport of the first activity that names one,
        // and calories directly below a lap.
        if (!FInPoint) {
            if (name == u"Activity" && FResult.Sport.isEmpty())
                FResult.Sport = FXml.attributes().value(QStringLiteral("Sport")).toString();
            else if (name == u"Calories" && Parent() == u"Lap")
                AddCalories(Text());
            return;
        }
        // Each branch reads a leaf's text and notes whether it could be understood. "Value" is a
        // general name, so its parent decides whether it is a heart rate. A new Position clears
        // both flags, so latitude and longitude from different positions are never paired.
        if (name == u"Time")
            FPointHasTime = ParseXmlDateTime(Text(), FPoint.TimeMs);
        else if (name == u"LatitudeDegrees")
            FLatOk = ToDouble(Text(), FPoint.Lat);
        else if (name == u"LongitudeDegrees")
            FLonOk = ToDouble(Text(), FPoint.Lon);
        else if (name == u"AltitudeMeters")
            FPoint.HasAltitude = ToDouble(Text(), FPoint.Altitude);
        else if (name == u"Value" && Parent() == u"HeartRateBpm")
            FPoint.Hr = HeartRate(Text());
        else if (name == u"Position")
            FLatOk = FLonOk = false;
    }

    void StartGpx(const QString &name)
    {
        if (name == u"trkpt") {
            FInPoint = true;
            FPoint = TTrackPoint();
            FPointHasTime = false;
            const QXmlStreamAttributes a = FXml.attributes();
            // GPX gives the position as attributes of the point itself, so the flags are settled
            // here, whereas time, altitude and heart rate follow as child elements.
            FLatOk = ToDouble(a.value(QStringLiteral("lat")).toString(), FPoint.Lat);
            FLonOk = ToDouble(a.value(QStringLiteral("lon")).toString(), FPoint.Lon);
            return;
        }
        if (!FInPoint) {
            if (name == u"type" && Parent() == u"trk" && FResult.Sport.isEmpty())
                FResult.Sport = Text();
            return;
        }
        if (name == u"time")
            FPointHasTime = ParseXmlDateTime(Text(), FPoint.TimeMs);
        else if (name == u"ele")
            FPoint.HasAltitude = ToDouble(Text(), FPoint.Altitude);
        else if (name == u"hr" || name == u"heartrate")
            FPoint.Hr = HeartRate(Text());
    }

    // A position counts only when both halves were read and lie in range: latitude 91 with
    // longitude 10 gives HasPosition false and 0/0. Such a point is still kept if it has a time.
    // The flags are cleared so that the next point can't inherit them.
    void End()
    {
        const QString &name = FPath.back();
        if (!FInPoint || (name != u"Trackpoint" && name != u"trkpt"))
            return;
        FInPoint = false;
        FPoint.HasPosition = FLatOk && FLonOk && std::abs(FPoint.Lat) <= 90.0 && std::abs(FPoint.Lon) <= 180.0;
        if (!FPoint.HasPosition)
            FPoint.Lat = FPoint.Lon = 0;
        FLatOk = FLonOk = false;
        if (FPointHasTime)
            FResult.Points.push_back(FPoint);
        else
            ++FResult.PointsWithoutTime;
    }

    // Values outside 1 to 1000 become 0, the mark for no heart rate; others are rounded, so
    // "142.6" gives 143.
    static int HeartRate(const QString &text)
    {
        double value = 0;
        if (!ToDouble(text, value) || value < 1.0 || value > 1000.0)
            return 0;
        return int(std::lround(value));
    }

    void AddCalories(const QString &text)
    {
        double value = 0;
        if (!ToDouble(text, value) || value < 0)
            return;
        // The start value -1 means that nothing was stated and must not enter the sum: laps of 120
        // and 80 give 200, not 199. A single lap of 0 gives 0, which differs from no statement.
        FResult.Calories = (FResult.Calories < 0 ? 0.0 : FResult.Calories) + value;
    }

    QXmlStreamReader FXml;
    QString FName;
    // Local names of the open elements, from the root to the current one.
    QStringList FPath;
    TRecording FResult;
    TTrackPoint FPoint;
    bool FInPoint = false;
    bool FPointHasTime = false;
    bool FLatOk = false;
    bool FLonOk = false;
};

} // namespace

// Checks the fixed 19 characters of date and time first, then an optional fraction, then an
// optional zone; anything left over makes it fail. ms is written only on success.
bool ParseXmlDateTime(QStringView text, qint64 &ms)
{
    text = text.trimmed();
    int y, mo, d, h, mi, s;
    if (text.size() < 19 || !Digits(text, 0, 4, y) || text[4] != u'-' || !Digits(text, 5, 2, mo) || text[7] != u'-' ||
        !Digits(text, 8, 2, d) || (text[10] != u'T' && text[10] != u't' && text[10] != u' ') ||
        !Digits(text, 11, 2, h) || text[13] != u':' || !Digits(text, 14, 2, mi) || text[16] != u':' ||
        !Digits(text, 17, 2, s))
        return false;
    qsizetype at = 19;
    int millis = 0;
    if (at < text.size() && (text[at] == u'.' || text[at] == u',')) {
        ++at;
        int scale = 100;
        const qsizetype first = at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            // The scale runs 100, 10, 1 and then 0, so digits beyond milliseconds are cut off, not
            // rounded: ".7" gives 700 and ".7196" gives 719.
            millis += (text[at].unicode() - u'0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == first)
            return false;
    }
    int offsetMinutes = 0;
    if (at < text.size()) {
        const QChar z = text[at];
        if (z == u'Z' || z == u'z') {
            ++at;
        } else if (z == u'+' || z == u'-') {
            int oh = 0, om = 0;
            if (!Digits(text, at + 1, 2, oh))
                return false;
            qsizetype next = at + 3;
            if (next < text.size() && text[next] == u':')
                ++next;
            if (next < text.size()) {
                if (!Digits(text, next, 2, om))
                    return false;
                next += 2;
            }
            if (oh > 23 || om > 59)
                return false;
            // The offset is how far local time is ahead of UTC, hence the subtraction below: 13:00
            // with "+01:00" gives 60 minutes and becomes 12:00 UTC, while "-0300" gives -180 and
            // becomes 16:00 UTC.
            offsetMinutes = (oh * 60 + om) * (z == u'-' ? -1 : 1);
            at = next;
        }
    }
    if (at != text.size())
        return false;
    // The digits alone would let 2019-02-30 through; QDate rejects it. A leap second written as 60
    // is refused as well.
    const QDate date(y, mo, d);
    if (!date.isValid() || h > 23 || mi > 59 || s > 59)
        return false;
    const QDateTime utc(date, QTime(h, mi, s), Qt::UTC);
    ms = utc.toMSecsSinceEpoch() + millis - qint64(offsetMinutes) * 60000;
    return true;
}

TRecording ReadRecording(QIODevice &device, const QString &displayName)
{
    return TRecordingParser(device, displayName).Parse();
}

TRecording ReadRecording(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EHartlynError(
            QStringLiteral("Die Datei '%1' kann nicht gelesen werden: %2").arg(Where(fileName), file.errorString()));
    return ReadRecording(file, fileName);
}
