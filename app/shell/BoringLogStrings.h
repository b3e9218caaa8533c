#pragma once

// The five data strings the boring-log control draws a borehole from (module modControlInfo). Each
// reads the current borehole gHoleCode on the shared connection gConn and writes nothing.
//
// Layout: fields are separated by "|"; every record of a multi-record string, the last one included,
// ends with "^"; an empty result is "". Numbers are written as VB writes a double, in the C locale
// (12.5, 3, -0.75). A value can never break the records: inside a value "|" becomes "/", "^" becomes a
// blank and every line break becomes one blank. A null reads as the empty text, except in the depths
// and measured numbers of the layer, sample, SPT and RQD records, which the log needs as numbers: there
// a value never given (null; the pages store a blank cell so) reads as 0.
//
// Errors reach the caller's handler: vb::VbError 91 when gConn is unset, db::Error for a failed
// statement (a closed project included). No partial string is ever returned.

#include <QString>

// Borehole and project header: one record of 18 fields joined by "|", no "^"; "" when the current
// hole code is not in GEO_HEADER (or there is no current hole).
QString GetHoleHeaderData();
// Soil layers, ascending top depth: from|to|science name|engineering name|colour|description^ (the
// engineering layer by its name in GEO_ENG_LAYER, as the layer page shows it, not by its stored number)
QString GetLayerData(long& count);
// Samples, ascending top depth: code|from|to|0000|shape^
QString GetSampleData(long& count);
// Standard penetration tests, ascending depth: depth|N^
QString GetSptData(long& count);
// TCR and RQD in the database's order: depth to|RQD|TCR^
QString GetRqdData(long& count);

// A value as it goes into a data string: the separator characters and line breaks replaced.
QString BoringLogField(const QString& value);
