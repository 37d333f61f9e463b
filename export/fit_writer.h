#pragma once

// The heart-rate samples of one event as a FIT activity file (protocol 2.0,
// little-endian): file_id, device_info, the timer's start event, one record
// per trackpoint of the TCX export (the same merge of the GPS samples, the
// same times), the timer's stop event, one lap, one session and the
// activity. Written as it goes, without holding the file.

#include "export/export_event.h"

#include <QtGlobal>

namespace fit {

// Seconds from 1970-01-01 to FIT's epoch, 1989-12-31 00:00 UTC.
constexpr qint64 EpochUnixSeconds = 631065600;
// The profile version written into the header (21.222).
constexpr quint16 ProfileVersion = 21222;
// FIT's manufacturer "development" and the product number of this program.
constexpr quint16 ManufacturerDevelopment = 255;
constexpr quint16 Product = 2016;
// file_id.serial_number, the same in every file: with time_created it tells
// files apart (0 is no value).
constexpr quint32 SerialNumber = 3162016;

// A 16-bit FIT CRC carried on over the bytes.
quint16 Crc(quint16 crc, const char *bytes, size_t size);

} // namespace fit

// Raises EHartlynError when a sample's time lies outside what FIT can write
// (before 1989-12-31 00:00 UTC or after 2126) or the event has no heart-rate
// samples; nothing is written then.
void WriteFit(const TExportEvent &event, TLineSink &lines);
