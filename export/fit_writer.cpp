// The FIT writer: a 14-byte header whose data size is known before the first
// record (every message of a kind has the same size), the messages, and the
// CRC over all bytes, handed to the sink some tens of kilobytes at a time.

#include "export/fit_writer.h"

#include "db/errors.h"
#include "export/sport.h"
#include "export/trackpoints.h"

#include <QDateTime>
#include <QtEndian>
#include <QString>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace fit {

namespace {

// FIT's CRC is CRC-16 with the reflected polynomial 0xA001. Eight tables
// take eight bytes a step: table k holds the CRC of a byte followed by k
// zero bytes.
using TCrcTables = std::array<std::array<quint16, 256>, 8>;

constexpr TCrcTables MakeCrcTables()
{
    TCrcTables tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        tables[0][byte] = quint16(crc);
    }
    for (size_t k = 1; k < tables.size(); ++k)
        for (unsigned byte = 0; byte < 256; ++byte) {
            const quint16 before = tables[k - 1][byte];
            tables[k][byte] = quint16((before >> 8) ^ tables[0][before & 0xFF]);
        }
    return tables;
}

constexpr TCrcTables CrcTables = MakeCrcTables();

} // namespace

quint16 Crc(quint16 crc, const char *bytes, size_t size)
{
    const auto *p = reinterpret_cast<const quint8 *>(bytes);
    const auto &t = CrcTables;
    for (; size >= 8; size -= 8, p += 8) {
        const unsigned low = p[0] ^ (crc & 0xFF), high = p[1] ^ (crc >> 8);
        crc = quint16(t[7][low] ^ t[6][high] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^
                      t[0][p[7]]);
    }
    for (; size > 0; --size, ++p)
        crc = quint16((crc >> 8) ^ t[0][(crc ^ *p) & 0xFF]);
    return crc;
}

} // namespace fit

namespace {

// Base types of the fields written.
enum TBaseType : quint8
{
    Enum = 0x00,
    UInt8 = 0x02,
    UInt16 = 0x84,
    SInt32 = 0x85,
    UInt32 = 0x86,
    UInt32z = 0x8C,
};

constexpr quint32 InvalidUInt8 = 0xFF;
constexpr quint32 InvalidUInt16 = 0xFFFF;
constexpr quint32 InvalidUInt32 = 0xFFFFFFFF;
constexpr quint32 InvalidSInt32 = 0x7FFFFFFF;

struct TField
{
    quint8 Num;
    quint8 Size;
    quint8 BaseType;
};

// A message kind: its local and global number and its fields in the order
// the data messages write them.
struct TMessage
{
    quint8 Local;
    quint16 Global;
    const TField *Fields;
    int FieldCount;

    constexpr int DefinitionSize() const { return 6 + 3 * FieldCount; }
    constexpr int DataSize() const
    {
        int size = 1;
        for (int i = 0; i < FieldCount; ++i)
            size += Fields[i].Size;
        return size;
    }
};

template <size_t N>
constexpr TMessage Message(quint8 local, quint16 global, const TField (&fields)[N])
{
    return {local, global, fields, int(N)};
}

// Field numbers and types as FIT's profile defines them.
constexpr TField FileIdFields[] = {
    {0, 1, Enum},   // type
    {1, 2, UInt16}, // manufacturer
    {2, 2, UInt16},  // product
    {3, 4, UInt32z}, // serial_number
    {4, 4, UInt32},  // time_created
};
constexpr TField DeviceInfoFields[] = {
    {253, 4, UInt32}, // timestamp
    {0, 1, UInt8},    // device_index
    {2, 2, UInt16},   // manufacturer
    {4, 2, UInt16},   // product
    {5, 2, UInt16},   // software_version (scale 100)
    {25, 1, Enum},    // source_type
};
constexpr TField EventFields[] = {
    {253, 4, UInt32}, // timestamp
    {0, 1, Enum},     // event
    {1, 1, Enum},     // event_type
};
constexpr TField RecordFields[] = {
    {253, 4, UInt32}, // timestamp
    {3, 1, UInt8},    // heart_rate
    {0, 4, SInt32},   // position_lat (semicircles)
    {1, 4, SInt32},   // position_long (semicircles)
    {78, 4, UInt32},  // enhanced_altitude (scale 5, offset 500)
    {5, 4, UInt32},   // distance (scale 100)
    {73, 4, UInt32},  // enhanced_speed (scale 1000)
};
// A file without positions: the records' first two fields only.
constexpr TField HeartRateRecordFields[] = {
    {253, 4, UInt32}, // timestamp
    {3, 1, UInt8},    // heart_rate
};
constexpr TField LapFields[] = {
    {254, 2, UInt16}, // message_index
    {253, 4, UInt32}, // timestamp
    {0, 1, Enum},     // event
    {1, 1, Enum},     // event_type
    {2, 4, UInt32},   // start_time
    {7, 4, UInt32},   // total_elapsed_time (scale 1000)
    {8, 4, UInt32},   // total_timer_time (scale 1000)
    {9, 4, UInt32},   // total_distance (scale 100)
    {11, 2, UInt16},  // total_calories
    {15, 1, UInt8},   // avg_heart_rate
    {16, 1, UInt8},   // max_heart_rate
    {24, 1, Enum},    // lap_trigger
    {25, 1, Enum},    // sport
    {39, 1, Enum},    // sub_sport
};
constexpr TField SessionFields[] = {
    {254, 2, UInt16}, // message_index
    {253, 4, UInt32}, // timestamp
    {0, 1, Enum},     // event
    {1, 1, Enum},     // event_type
    {2, 4, UInt32},   // start_time
    {7, 4, UInt32},   // total_elapsed_time (scale 1000)
    {8, 4, UInt32},   // total_timer_time (scale 1000)
    {9, 4, UInt32},   // total_distance (scale 100)
    {11, 2, UInt16},  // total_calories
    {16, 1, UInt8},   // avg_heart_rate
    {17, 1, UInt8},   // max_heart_rate
    {5, 1, Enum},     // sport
    {6, 1, Enum},     // sub_sport
    {25, 2, UInt16},  // first_lap_index
    {26, 2, UInt16},  // num_laps
    {28, 1, Enum},    // trigger
};
constexpr TField ActivityFields[] = {
    {253, 4, UInt32}, // timestamp
    {0, 4, UInt32},   // total_timer_time (scale 1000)
    {1, 2, UInt16},   // num_sessions
    {2, 1, Enum},     // type
    {3, 1, Enum},     // event
    {4, 1, Enum},     // event_type
    {5, 4, UInt32},   // local_timestamp
};

constexpr TMessage FileId = Message(0, 0, FileIdFields);
constexpr TMessage DeviceInfo = Message(1, 23, DeviceInfoFields);
constexpr TMessage Event = Message(2, 21, EventFields);
constexpr TMessage Record = Message(3, 20, RecordFields);
constexpr TMessage HeartRateRecord = Message(3, 20, HeartRateRecordFields);
constexpr TMessage Lap = Message(4, 19, LapFields);
constexpr TMessage Session = Message(5, 18, SessionFields);
constexpr TMessage Activity = Message(6, 34, ActivityFields);

// Values of the profile's types.
constexpr quint32 FileActivity = 4;
constexpr quint32 DeviceIndexCreator = 0;
constexpr quint32 SourceTypeLocal = 5;
constexpr quint32 EventTimer = 0, EventSession = 8, EventLap = 9, EventActivity = 26;
constexpr quint32 EventTypeStart = 0, EventTypeStop = 1, EventTypeStopAll = 4;
constexpr quint32 LapTriggerSessionEnd = 7;
constexpr quint32 SessionTriggerActivityEnd = 0;
constexpr quint32 ActivityManual = 0;
// The sub-sport is always generic; the sport is the activity's.
constexpr quint32 SubSportGeneric = 0;

// The bytes of the file on their way to the sink, with the CRC carried over
// everything handed on.
class TFitStream
{
public:
    explicit TFitStream(TLineSink &sink) : FSink(sink) {}

    void Byte(quint8 value)
    {
        if (FUsed == FBuffer.size())
            Flush();
        FBuffer[FUsed++] = char(value);
    }
    // The value's low `size` bytes, little-endian.
    void Value(quint32 value, int size)
    {
        if (FUsed + 4 > FBuffer.size())
            Flush();
        const quint32 little = qToLittleEndian(value);
        std::memcpy(FBuffer.data() + FUsed, &little, 4);
        FUsed += size_t(size);
    }

    void Definition(const TMessage &m)
    {
        Byte(quint8(0x40 | m.Local));
        Byte(0); // reserved
        Byte(0); // little-endian
        Value(m.Global, 2);
        Byte(quint8(m.FieldCount));
        for (int i = 0; i < m.FieldCount; ++i) {
            Byte(m.Fields[i].Num);
            Byte(m.Fields[i].Size);
            Byte(m.Fields[i].BaseType);
        }
    }
    // A data message; the values in the order of the message's fields.
    // Written through a local pointer, which the compiler need not reload
    // after every byte.
    void Data(const TMessage &m, std::initializer_list<quint32> values)
    {
        Q_ASSERT(int(values.size()) == m.FieldCount);
        // Each value goes in as four bytes, of which the field keeps its own.
        if (FUsed + size_t(m.DataSize()) + 3 > FBuffer.size())
            Flush();
        char *p = FBuffer.data() + FUsed;
        *p++ = char(m.Local);
        const quint32 *value = values.begin();
        for (int i = 0; i < m.FieldCount; ++i) {
            const quint32 little = qToLittleEndian(value[i]);
            std::memcpy(p, &little, 4);
            p += m.Fields[i].Size;
        }
        FUsed = size_t(p - FBuffer.data());
    }

    void Flush()
    {
        FCrc = fit::Crc(FCrc, FBuffer.data(), FUsed);
        FSink.AddBytes(std::string_view(FBuffer.data(), FUsed));
        FUsed = 0;
    }
    // Flushes and writes the CRC of everything before it.
    void Finish()
    {
        Flush();
        const quint16 crc = FCrc;
        Value(crc, 2);
        FSink.AddBytes(std::string_view(FBuffer.data(), FUsed));
        FUsed = 0;
    }

private:
    TLineSink &FSink;
    std::array<char, 1 << 16> FBuffer{};
    size_t FUsed = 0;
    quint16 FCrc = 0;
};

// The FIT time of whole seconds since 1970.
quint32 FitTime(qint64 unixSeconds) { return quint32(unixSeconds - fit::EpochUnixSeconds); }

// The last second FIT can write (0xFFFFFFFF stands for no time).
constexpr qint64 LastUnixSeconds = fit::EpochUnixSeconds + 0xFFFFFFFEll;

QString UtcText(qint64 unixSeconds)
{
    return QDateTime::fromSecsSinceEpoch(unixSeconds, QTimeZone::utc()).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Rounded half away from zero, for a finite value below 2^52 in size: half
// of one is added exactly, so the truncation rounds as llround does.
qint64 Rounded(double value) { return qint64(value + std::copysign(0.5, value)); }

// A value scaled and rounded half away from zero, or the invalid value when
// it doesn't fit the field (lowest..highest before the invalid value).
quint32 Scaled(double value, double scale, double offset, qint64 lowest, qint64 highest, quint32 invalid)
{
    const double scaled = (value + offset) * scale;
    if (!std::isfinite(scaled) || scaled < double(lowest) - 0.5 || scaled > double(highest) + 0.5)
        return invalid;
    const qint64 raw = Rounded(scaled);
    if (raw < lowest || raw > highest)
        return invalid;
    return quint32(raw);
}

// Degrees as semicircles (2^31 for 180 degrees). 180 degrees east is 180
// degrees west, the one value of the circle sint32 holds.
quint32 Semicircles(double degrees)
{
    // Divided first: a value on a half semicircle stays exact.
    const double scaled = degrees / 180.0 * 2147483648.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 2147483648.5)
        return InvalidSInt32;
    qint64 raw = Rounded(scaled);
    if (raw == 2147483648ll)
        raw = -2147483648ll;
    if (raw < -2147483648ll || raw >= 2147483647ll)
        return InvalidSInt32;
    return quint32(qint32(raw));
}

quint32 HeartRate(qint32 puls) { return puls >= 1 && puls < qint32(InvalidUInt8) ? quint32(puls) : InvalidUInt8; }

// The program's version, "0.3", as FIT's software_version (scale 100).
quint32 SoftwareVersion()
{
    return Scaled(QStringLiteral(HARTLYN_VERSION).toDouble(), 100.0, 0.0, 0, InvalidUInt16 - 1, InvalidUInt16);
}

} // namespace

void WriteFit(const TExportEvent &event, TLineSink &lines)
{
    TTrackpointWalk points(event.HeartRate, event.Gps, event.WithGps);
    const THeartRateColumns &hr = points.HeartRate();
    const int count = points.Count();
    if (count == 0)
        throw EHartlynError(QStringLiteral("Keine Herzfrequenzwerte: keine FIT-Datei."));

    // Every time must lie in FIT's range before the first byte goes out; the
    // samples are in ascending order, but a table need not be.
    TDateTime earliest = hr.Utc(0), latest = earliest;
    bool unreadable = false;
    for (int row = 0; row < count; ++row) {
        const TDateTime utc = hr.Utc(row);
        unreadable = unreadable || !dt::InRange(utc);
        earliest = std::min(earliest, utc);
        latest = std::max(latest, utc);
    }
    const qint64 first = unreadable || !dt::InRange(earliest) ? std::numeric_limits<qint64>::min()
                                                              : dt::ToUnixSeconds(earliest);
    const qint64 last = dt::InRange(latest) ? dt::ToUnixSeconds(latest) : std::numeric_limits<qint64>::max();
    if (first < fit::EpochUnixSeconds)
        throw EHartlynError(
            QStringLiteral("Eine FIT-Datei kann keine Zeiten vor dem 31.12.1989 00:00:00 UTC enthalten (%1).")
                .arg(first == std::numeric_limits<qint64>::min() ? QStringLiteral("ungültige Zeit")
                                                                 : UtcText(first) + QStringLiteral(" UTC")));
    if (last > LastUnixSeconds)
        throw EHartlynError(QStringLiteral("Eine FIT-Datei kann keine Zeiten nach dem %1 UTC enthalten (%2 UTC).")
                                .arg(UtcText(LastUnixSeconds), UtcText(last)));

    const TLapFigures lap = LapFigures(hr);
    const quint32 start = FitTime(dt::ToUnixSeconds(lap.First));
    const quint32 end = FitTime(dt::ToUnixSeconds(lap.Last));
    const quint32 duration = Scaled(double(lap.DurationMs), 1.0, 0.0, 0, InvalidUInt32 - 1, InvalidUInt32);
    const quint32 distance = Scaled(double(event.Distance), 100.0, 0.0, 0, InvalidUInt32 - 1, InvalidUInt32);
    // The TCX lap's calories, as its schema takes them; 65535 is no value.
    const quint32 calories = quint32(std::clamp<qint32>(event.Calories, 0, qint32(InvalidUInt16 - 1)));
    // The end's local time, shifted as the reader shifted the samples.
    const qint64 localEnd = dt::InRange(hr.Local(count - 1)) ? dt::ToUnixSeconds(hr.Local(count - 1)) : 0;
    const quint32 localTimestamp = localEnd >= fit::EpochUnixSeconds && localEnd <= LastUnixSeconds
                                       ? FitTime(localEnd)
                                       : InvalidUInt32;

    const TMessage &record = points.Merging() ? Record : HeartRateRecord;
    const qint64 dataSize = qint64(FileId.DefinitionSize() + FileId.DataSize() + DeviceInfo.DefinitionSize() +
                                   DeviceInfo.DataSize() + Event.DefinitionSize() + 2 * Event.DataSize() +
                                   record.DefinitionSize() + Lap.DefinitionSize() + Lap.DataSize() +
                                   Session.DefinitionSize() + Session.DataSize() + Activity.DefinitionSize() +
                                   Activity.DataSize()) +
                            qint64(count) * record.DataSize();
    if (dataSize > qint64(InvalidUInt32))
        throw EHartlynError(QStringLiteral("Zu viele Herzfrequenzwerte für eine FIT-Datei."));

    TFitStream out(lines);
    // The header: size, protocol 2.0, profile version, data size, ".FIT" and
    // the CRC of the twelve bytes before it.
    {
        std::array<char, 14> header{};
        header[0] = 14;
        header[1] = 0x20;
        header[2] = char(fit::ProfileVersion & 0xFF);
        header[3] = char(fit::ProfileVersion >> 8);
        for (int i = 0; i < 4; ++i)
            header[size_t(4 + i)] = char((quint64(dataSize) >> (8 * i)) & 0xFF);
        header[8] = '.';
        header[9] = 'F';
        header[10] = 'I';
        header[11] = 'T';
        const quint16 crc = fit::Crc(0, header.data(), 12);
        header[12] = char(crc & 0xFF);
        header[13] = char(crc >> 8);
        for (const char c : header)
            out.Byte(quint8(c));
    }

    out.Definition(FileId);
    out.Data(FileId, {FileActivity, fit::ManufacturerDevelopment, fit::Product, fit::SerialNumber, start});
    out.Definition(DeviceInfo);
    out.Data(DeviceInfo,
             {start, DeviceIndexCreator, fit::ManufacturerDevelopment, fit::Product, SoftwareVersion(), SourceTypeLocal});
    out.Definition(Event);
    out.Data(Event, {start, EventTimer, EventTypeStart});

    out.Definition(record);
    for (int row = 0; row < count; ++row) {
        const TTrackpoint &tp = points.At(row);
        const quint32 time = FitTime(dt::ToUnixSeconds(tp.Utc));
        const quint32 puls = HeartRate(tp.Puls);
        if (!points.Merging()) {
            out.Data(record, {time, puls});
            continue;
        }
        // Before the first position the distance has no value; after one,
        // a trackpoint without a position repeats the last distance.
        const quint32 metres = tp.DistanceKnown
                                   ? Scaled(tp.Distance, 100.0, 0.0, 0, InvalidUInt32 - 1, InvalidUInt32)
                                   : InvalidUInt32;
        if (!tp.Position) {
            out.Data(record, {time, puls, InvalidSInt32, InvalidSInt32, InvalidUInt32, metres, InvalidUInt32});
            continue;
        }
        const quint32 speed =
            tp.Speed > 0 ? Scaled(tp.Speed, 1000.0, 0.0, 0, InvalidUInt32 - 1, InvalidUInt32) : InvalidUInt32;
        out.Data(record, {time, puls, Semicircles(tp.Latitude), Semicircles(tp.Longitude),
                          HasAltitude(tp.Altitude) ? Scaled(tp.Altitude, 5.0, 500.0, 0, InvalidUInt32 - 1, InvalidUInt32)
                                                    : InvalidUInt32,
                          metres, speed});
    }

    out.Data(Event, {end, EventTimer, EventTypeStopAll});
    const quint32 avg = HeartRate(lap.PulsAvg), max = HeartRate(lap.PulsMax);
    const quint32 sport = FitSport(event.Sport);
    out.Definition(Lap);
    out.Data(Lap, {0, end, EventLap, EventTypeStop, start, duration, duration, distance, calories, avg, max,
                   LapTriggerSessionEnd, sport, SubSportGeneric});
    out.Definition(Session);
    out.Data(Session, {0, end, EventSession, EventTypeStop, start, duration, duration, distance, calories, avg, max,
                       sport, SubSportGeneric, 0, 1, SessionTriggerActivityEnd});
    out.Definition(Activity);
    out.Data(Activity, {end, duration, 1, ActivityManual, EventActivity, EventTypeStop, localTimestamp});
    out.Finish();
}
