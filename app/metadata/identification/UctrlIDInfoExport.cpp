// The identification section's table record: every 식별정보 of the document into the metadata tables
// on gOraConn, in one transaction. Values are bound; a number column gets NULL for an empty or
// non-numeric text. Numbered rows below a record or an extent are written anew from the document, so
// that after an export they are those a first export into empty tables inserts.

#include "app/metadata/identification/UctrlIDInfo.h"

#include "app/foundation/modGlobal.h"
#include "app/metadata/MetaElementNames.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/MetaTableWriters.h"
#include "app/metadata/modControlMeta.h"
#include "platform/vb/VbRuntime.h"

#include <map>

namespace {

// Each record first gets its id in mtdt_idinfo, and that id then keys the rows written below it.
// XMLMetaIDInfoDBUpdate opens the transaction and hands the records one by one to IDInfoDBUpdate,
// together with a count of titles that carries over from record to record. IDInfoDBUpdate finds or
// creates the row, rewrites the child tables and passes the id on to the party and extent writers.
// The extent has a second level: its own extentid keys four further tables. The order matters
// throughout, since an id has to be settled before rows that refer to it are deleted or inserted.
const QString kCitation = QStringLiteral("참고자료");
// The order is west, east, south, north. Both box writers pick bounds by index, so a reordering
// here would put values into the wrong columns without any error.
const QStringList kBoundNames{QStringLiteral("서쪽경계경도"), QStringLiteral("동쪽경계경도"), QStringLiteral("남쪽경계위도"),
                              QStringLiteral("북쪽경계위도")};

// A number column's value: the text without thousands commas as a number, NULL when it is none.
db::Value NumberValue(QString text)
{
    // The text is a copy, so the caller's string keeps its commas. "1,250" becomes "1250" and is
    // stored as 1250.
    text.remove(QLatin1Char(','));
    // The numeric test of VB accepts hex and octal literals such as "&H1F". The ampersand check
    // comes first so that such a text ends as NULL and not as 31.
    if (text.contains(QLatin1Char('&')) || !vb::IsNumeric(text))
        return db::Value();
    return vb::CDbl(text);
}

// The code of the first element of that name below the element.
QString CodeBelow(const xml::Element& element, const QString& name) { return CodeOf(FirstBelow(element, name)); }

// Names, marks and values are filled in one pass and so stay in step: two columns a and b give
// "(a, b) values (?, ?)" with two bound values. Table and column names go into the SQL as they
// are, so they must be fixed names from the code and not text from the document.
void Insert(db::Connection& conn, const QString& table, const std::vector<std::pair<QString, db::Value>>& columns)
{
    QStringList names;
    QStringList marks;
    std::vector<db::Value> values;
    for (const auto& [name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    conn.Execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                     QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                 values);
}

// The owner is bound and may be a text idinfoid or a numeric extentid. Table and column are
// spliced into the statement and must come from the code.
void DeleteRows(db::Connection& conn, const QString& table, const QString& column, const db::Value& owner)
{
    conn.Execute(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + column + QStringLiteral(" = ?"), owner);
}

// The new record id of the metadata id: its highest stored number + 1, as "<id>BB001".
QString NextRecordId(db::Connection& conn)
{
    const QString prefix = gMetadataID + QStringLiteral("BB");
    // The query runs on the connection that does the writing, so it also sees rows inserted
    // earlier in the same transaction. Two new records in one export therefore get different ids.
    db::Recordset ids = conn.Execute(QStringLiteral("select idinfoid from mtdt_idinfo where metadataid = ?"), gMetadataID);
    long long highest = 0;
    for (; !ids.EOF_(); ids.MoveNext()) {
        const QString id = ids[0].ToString();
        bool number = false;
        // The flag stays false when the prefix does not match, and toLongLong clears it when the
        // rest is empty or not a whole number. Such ids do not count towards the highest.
        const long long n = id.startsWith(prefix) ? id.mid(prefix.size()).toLongLong(&number) : 0;
        if (number)
            highest = std::max(highest, n);
    }
    // Three digits are a minimum width: no stored number gives 001, 001 and 003 give 004 with the
    // gap left open, and 999 gives 1000.
    return prefix + QStringLiteral("%1").arg(highest + 1, 3, 10, QLatin1Char('0'));
}

}  // namespace

void UctrlIDInfo::XMLMetaIDInfoDBUpdate()
{
    db::Connection& conn = MetaTablesConnection();
    const xml::Element root = gMetaDoc->DocumentElement();
    // A root without children ends the export before a transaction is opened, so the stored rows
    // stay as they are.
    if (!root.HasChildNodes())
        return;
    db::Transaction transaction(conn);
    // The count must outlive a single record but not the export. Each run starts at zero and so
    // matches records to stored rows from the beginning again.
    std::map<QString, int> titlesSeen;
    for (const xml::Element& record : root.GetElementsByTagName(QStringLiteral("식별정보")))
        IDInfoDBUpdate(conn, record, titlesSeen);
    // Reached only when every record has been written; an exception from any of them leaves the
    // function before the commit.
    transaction.Commit();
}

// Settles the id of one record, then deletes and reinserts its numbered child rows. Their numbers
// are the position of the element in the document, not a count of the rows written: if the second
// of three dates lacks its type, rows 1 and 3 are stored.
void UctrlIDInfo::IDInfoDBUpdate(db::Connection& conn, const xml::Element& record, std::map<QString, int>& titlesSeen)
{
    // The title is read below the citation and not below the whole record, so a 제목 elsewhere in
    // the record is not taken for it.
    const xml::Element citation = FirstBelow(record, kCitation);
    const QString title = FirstTextBelow(citation, QStringLiteral("제목"));
    const QString abstract = FirstTextBelow(record, QStringLiteral("요약설명"));
    const QString charset = CodeBelow(FirstBelow(record, QStringLiteral("자원문자셋")), QStringLiteral("문자셋코드"));

    // Records that share a title take the stored rows of that title in id order, one each.
    const int seen = titlesSeen[title]++;
    // Suppose two stored rows and three records share a title: the first two records take the rows
    // in id order and the third finds none left. In an empty table the second record sees the row
    // the first has just inserted, but its count of 1 skips it, so it gets a row of its own.
    db::Recordset stored = conn.Execute(
        QStringLiteral("select idinfoid from mtdt_idinfo where title = ? and metadataid = ? order by idinfoid"), title,
        gMetadataID);
    QString id;
    for (int i = 0; !stored.EOF_(); stored.MoveNext(), ++i)
        if (i == seen)
            id = stored[0].ToString();
    // An empty id means that fewer rows are stored under this title than records seen before this
    // one.
    if (id.isEmpty()) {
        id = NextRecordId(conn);
        Insert(conn, QStringLiteral("mtdt_idinfo"),
               {{QStringLiteral("idinfoid"), id},
                {QStringLiteral("metadataid"), gMetadataID},
                {QStringLiteral("title"), title},
                {QStringLiteral("abstract"), abstract},
                {QStringLiteral("charsetcode"), charset}});
    } else {
        // Title and metadata id are left out because the row was found by exactly these two
        // values.
        conn.Execute(QStringLiteral("update mtdt_idinfo set abstract = ?, charsetcode = ? where idinfoid = ?"), abstract, charset,
                     id);
    }

    // Citation dates: a row for each date with both its date and its type.
    DeleteRows(conn, QStringLiteral("mtdt_ii_ctt_date"), QStringLiteral("idinfoid"), id);
    // Without a citation the list is empty, and the delete above has already cleared the dates of
    // an earlier export.
    const std::vector<xml::Element> dates =
        citation.IsNull() ? std::vector<xml::Element>() : citation.GetElementsByTagName(QStringLiteral("참고일자"));
    for (size_t n = 0; n < dates.size(); ++n) {
        const QString date = FirstTextBelow(dates[n], QStringLiteral("일자"));
        const QString type = CodeBelow(FirstBelow(dates[n], QStringLiteral("참고일자유형")), QStringLiteral("일자유형코드"));
        if (!date.isEmpty() && !type.isEmpty())
            Insert(conn, QStringLiteral("mtdt_ii_ctt_date"),
                   {{QStringLiteral("ii_ctt_dt_id"), static_cast<long long>(n + 1)},
                    {QStringLiteral("idinfoid"), id},
                    {QStringLiteral("dt"), date},
                    {QStringLiteral("datetypecode"), type}});
    }

    // This party is searched below the citation, while the contact further down is searched below
    // the record. They end in different link tables, so one record can hold both.
    const xml::Element citationParty = FirstBelow(citation, QStringLiteral("참고자료책임담당자"));
    if (!citationParty.IsNull())
        CTTRTDBUpdate(conn, id, citationParty);

    // Bounding boxes with all four bounds.
    DeleteRows(conn, QStringLiteral("mtdt_idinfo_geobox"), QStringLiteral("idinfoid"), id);
    const std::vector<xml::Element> boxes = record.GetElementsByTagName(QStringLiteral("지리경계"));
    for (size_t n = 0; n < boxes.size(); ++n) {
        std::vector<std::pair<QString, db::Value>> columns{{QStringLiteral("iigbid"), static_cast<long long>(n + 1)},
                                                           {QStringLiteral("idinfoid"), id}};
        // Completeness asks only whether text is left once the commas are gone. A bound of ","
        // drops the box, while a bound of "abc" keeps it and stores NULL in that column.
        bool complete = true;
        // These column names run parallel to kBoundNames, and the index b pairs the two lists.
        const char* names[] = {"west", "east", "south", "north"};
        for (int b = 0; b < 4; ++b) {
            const QString text = FirstTextBelow(boxes[n], kBoundNames[b]).remove(QLatin1Char(','));
            complete = complete && !text.isEmpty();
            columns.emplace_back(QString::fromLatin1(names[b]), NumberValue(text));
        }
        if (complete)
            Insert(conn, QStringLiteral("mtdt_idinfo_geobox"), columns);
    }

    // Geographic identifiers.
    DeleteRows(conn, QStringLiteral("mtdt_idinfo_geodesc"), QStringLiteral("idinfoid"), id);
    const std::vector<xml::Element> descriptions = record.GetElementsByTagName(QStringLiteral("지리설명"));
    for (size_t n = 0; n < descriptions.size(); ++n) {
        // The code is taken from inside 지리식별자, so a 식별코드 elsewhere in the description does not
        // count.
        const QString geoId = FirstTextBelow(FirstBelow(descriptions[n], QStringLiteral("지리식별자")), QStringLiteral("식별코드"));
        if (!geoId.isEmpty())
            Insert(conn, QStringLiteral("mtdt_idinfo_geodesc"),
                   {{QStringLiteral("iigbid"), static_cast<long long>(n + 1)},
                    {QStringLiteral("idinfoid"), id},
                    {QStringLiteral("geoid"), geoId}});
    }

    const xml::Element extent = FirstBelow(record, QStringLiteral("범위"));
    // Only the first 범위 of the record is handed on, which fits the single mtdt_extent row looked
    // up by idinfoid.
    if (!extent.IsNull())
        ExtentDBUpdate(conn, id, extent);
    const xml::Element contact = FirstBelow(record, QStringLiteral("공간정보연락처"));
    if (!contact.IsNull())
        IIRTDBUpdate(conn, id, contact);

    // Formats with a name.
    DeleteRows(conn, QStringLiteral("mtdt_idinfo_format"), QStringLiteral("idinfoid"), id);
    const std::vector<xml::Element> formats = record.GetElementsByTagName(QStringLiteral("자원포맷"));
    for (size_t n = 0; n < formats.size(); ++n) {
        const QString name = FirstTextBelow(formats[n], QStringLiteral("포맷명"));
        // The name alone decides whether a row is written; the version is stored as found.
        if (!name.isEmpty())
            Insert(conn, QStringLiteral("mtdt_idinfo_format"),
                   {{QStringLiteral("iifmid"), static_cast<long long>(n + 1)},
                    {QStringLiteral("idinfoid"), id},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("ver"), FirstTextBelow(formats[n], QStringLiteral("포맷버전"))}});
    }

    // The three code sets are rewritten whole; resolutions are numbered rows.
    auto codeSet = [&](const QString& table, const QString& column, const QString& group, const QString& codeName) {
        // Deleting first lets a code that has gone from the document disappear from the table.
        // These rows carry no number, only the record id and the code.
        DeleteRows(conn, table, QStringLiteral("idinfoid"), id);
        for (const xml::Element& element : record.GetElementsByTagName(group)) {
            const QString code = CodeBelow(element, codeName);
            if (!code.isEmpty())
                Insert(conn, table, {{QStringLiteral("idinfoid"), id}, {column, code}});
        }
    };
    codeSet(QStringLiteral("mtdt_ii_srtcd"), QStringLiteral("sptreprtypecode"), QStringLiteral("공간표현방식"),
            QStringLiteral("공간표현방식코드"));
    DeleteRows(conn, QStringLiteral("mtdt_ii_resol"), QStringLiteral("idinfoid"), id);
    const std::vector<xml::Element> resolutions = record.GetElementsByTagName(QStringLiteral("공간해상도"));
    for (size_t n = 0; n < resolutions.size(); ++n) {
        const QString resolution = FirstTextBelow(FirstBelow(resolutions[n], QStringLiteral("상응스케일")), QStringLiteral("분모"));
        // Any text makes a row: "25,000" is stored as 25000, while "1:25000" is not numeric and
        // leaves the resolution NULL.
        if (!resolution.isEmpty())
            Insert(conn, QStringLiteral("mtdt_ii_resol"),
                   {{QStringLiteral("resolid"), static_cast<long long>(n + 1)},
                    {QStringLiteral("idinfoid"), id},
                    {QStringLiteral("resolution"), NumberValue(resolution)}});
    }
    codeSet(QStringLiteral("mtdt_ii_lccd"), QStringLiteral("langcode"), QStringLiteral("자원언어"), QStringLiteral("언어코드"));
    codeSet(QStringLiteral("mtdt_ii_tpccd"), QStringLiteral("topiccatcode"), QStringLiteral("주제분류"), QStringLiteral("주제분류코드"));

    const xml::Element dataStruct = FirstBelow(record, QStringLiteral("자료구조형태"));
    // The target is named by a string, so the compiler checks neither the name nor the argument
    // list; a change to either must be made here by hand. Wrapping the element in a QVariant needs
    // its type to be known to Qt's metatype system.
    if (!dataStruct.IsNull())
        searchDispatch_.Invoke(QStringLiteral("DataStructDBUpdate"), {id, QVariant::fromValue(dataStruct)});
}

// Differs from IIRTDBUpdate only in the link table, which keeps the citation's party apart from
// the record's contact.
void UctrlIDInfo::CTTRTDBUpdate(db::Connection& conn, const QString& id, const xml::Element& party)
{
    PartyDBUpdate(conn, id, party, QStringLiteral("mtdt_ii_ctt_rpsbpt"));
}

void UctrlIDInfo::IIRTDBUpdate(db::Connection& conn, const QString& id, const xml::Element& party)
{
    PartyDBUpdate(conn, id, party, QStringLiteral("mtdt_idinfo_rpsbpt"));
}

// A party with a name and a role: its row (found by both) and contact rows through the shared party
// writer, and the record's link row pointing at it. Without either nothing is written.
void UctrlIDInfo::PartyDBUpdate(db::Connection& conn, const QString& id, const xml::Element& party, const QString& linkTable)
{
    const xml::Element info = FirstBelow(party, kContactInfo);
    const xml::Element phone = FirstBelow(info, kPhone);
    const xml::Element address = FirstBelow(info, kAddress);
    const xml::Element online = FirstBelow(info, kOnline);
    // Gathers all entries of a repeatable element in document order, blank ones included. A
    // missing container gives an empty list, so the null element is never searched.
    auto texts = [](const xml::Element& container, const QString& name) {
        QStringList entries;
        if (!container.IsNull())
            for (const xml::Element& element : container.GetElementsByTagName(name))
                entries << element.Text();
        return entries;
    };
    // The fields are filled by position. Most are plain strings, so two swapped lines would still
    // compile and would store, say, the city as the province; keep this order equal to that of the
    // struct.
    MetaPartyRecord record{FirstTextBelow(party, QStringLiteral("책임자개인명")),
                           FirstTextBelow(party, QStringLiteral("책임기관명")),
                           FirstTextBelow(party, QStringLiteral("책임자직위명")),
                           CodeBelow(FirstBelow(party, QStringLiteral("책임담당자역할")), QStringLiteral("역할코드")),
                           FirstTextBelow(address, QStringLiteral("도시")),
                           FirstTextBelow(address, QStringLiteral("행정구역")),
                           FirstTextBelow(address, QStringLiteral("우편번호")),
                           CodeBelow(FirstBelow(address, QStringLiteral("국가")), QStringLiteral("국가코드")),
                           FirstTextBelow(online, QStringLiteral("연결위치")),
                           CodeBelow(FirstBelow(online, QStringLiteral("획득방법")), QStringLiteral("온라인기능코드")),
                           texts(phone, QStringLiteral("음성")),
                           texts(phone, QStringLiteral("팩스")),
                           texts(address, QStringLiteral("전자우편주소")),
                           texts(address, QStringLiteral("세부주소"))};
    if (record.idvdname.isEmpty() || record.rolecode.isEmpty())
        return;
    // The party has to be written before the link, because the link row stores the id returned
    // here.
    const std::int64_t partyId = WriteMetaParty(conn, record, MetaPartyKey::NameAndRole);
    UpsertMetaRow(conn, {linkTable, {{QStringLiteral("idinfoid"), id}}, {{QStringLiteral("rpsbptid"), static_cast<long long>(partyId)}}});
}

// Keeps the extentid of a record from one export to the next when a row exists and rewrites
// everything below it.
void UctrlIDInfo::ExtentDBUpdate(db::Connection& conn, const QString& id, const xml::Element& extent)
{
    const QString description = FirstTextBelow(extent, QStringLiteral("범위설명"));
    const db::Recordset found = conn.Execute(QStringLiteral("select extentid from mtdt_extent where idinfoid = ?"), id);
    long long extentId = 0;
    if (found.RecordCount() > 0) {
        // The stored id is reused, so the child rows written below hang on the same extent as
        // before.
        extentId = found[0].ToInt64();
        conn.Execute(QStringLiteral("update mtdt_extent set extentdesc = ? where idinfoid = ?"), description, id);
    } else {
        extentId = NextMetaId(conn, QStringLiteral("mtdt_extent"), QStringLiteral("extentid"));
        Insert(conn, QStringLiteral("mtdt_extent"),
               {{QStringLiteral("idinfoid"), id}, {QStringLiteral("extentid"), extentId}, {QStringLiteral("extentdesc"), description}});
    }
    // This has to follow the lookup above, since the child tables are keyed by extentid and not by
    // the record id.
    for (const char* table : {"mtdt_extent_geobox", "mtdt_extent_geodesc", "mtdt_tempoextent", "mtdt_vertextent"})
        DeleteRows(conn, QString::fromLatin1(table), QStringLiteral("extentid"), extentId);

    // Each geographic element by its own kind: a box with all four bounds, or an identifier.
    const std::vector<xml::Element> geographic = extent.GetElementsByTagName(QStringLiteral("지리범위요소"));
    for (size_t i = 0; i < geographic.size(); ++i) {
        // One number serves both tables. An element with a box and an identifier gives a row in
        // each with the same number, and a third element with only an identifier gets etgdid 3
        // even if it is the first such row.
        const long long number = static_cast<long long>(i + 1);
        QStringList bounds;
        for (const QString& name : kBoundNames)
            bounds << FirstTextBelow(geographic[i], name).remove(QLatin1Char(','));
        // As with the record's boxes, all four bounds must have text, but a bound that is not a
        // number is stored as NULL.
        if (std::none_of(bounds.begin(), bounds.end(), [](const QString& text) { return text.isEmpty(); }))
            Insert(conn, QStringLiteral("mtdt_extent_geobox"),
                   {{QStringLiteral("etgbid"), number},
                    {QStringLiteral("extentid"), extentId},
                    {QStringLiteral("west"), NumberValue(bounds[0])},
                    {QStringLiteral("east"), NumberValue(bounds[1])},
                    {QStringLiteral("south"), NumberValue(bounds[2])},
                    {QStringLiteral("north"), NumberValue(bounds[3])}});
        // Tested apart from the box, so an element with missing bounds can still store its
        // identifier.
        const QString geoId = FirstTextBelow(FirstBelow(geographic[i], QStringLiteral("지리식별자")), QStringLiteral("식별코드"));
        if (!geoId.isEmpty())
            Insert(conn, QStringLiteral("mtdt_extent_geodesc"),
                   {{QStringLiteral("etgdid"), number}, {QStringLiteral("extentid"), extentId}, {QStringLiteral("geoid"), geoId}});
    }

    const std::vector<xml::Element> temporal = extent.GetElementsByTagName(QStringLiteral("시간범위요소"));
    for (size_t i = 0; i < temporal.size(); ++i) {
        const QString range = FirstTextBelow(temporal[i], QStringLiteral("시간범위"));
        if (!range.isEmpty())
            Insert(conn, QStringLiteral("mtdt_tempoextent"),
                   {{QStringLiteral("tempoextentid"), static_cast<long long>(i + 1)},
                    {QStringLiteral("extentid"), extentId},
                    {QStringLiteral("timeextent"), range}});
    }

    const std::vector<xml::Element> vertical = extent.GetElementsByTagName(QStringLiteral("수직범위요소"));
    for (size_t i = 0; i < vertical.size(); ++i) {
        QStringList values;
        // The order is minimum, maximum, unit, datum, and the insert below reads the values by
        // these positions. The names are Korean, so they need fromUtf8; fromLatin1, used for the
        // table names, would garble them and nothing would match.
        for (const char* name : {"최소값", "최대값", "측정단위", "수직기준점"})
            values << FirstTextBelow(vertical[i], QString::fromUtf8(name));
        // One missing part drops the whole element, but its number stays used: if the first of two
        // is incomplete, the other is stored as 2.
        if (std::any_of(values.begin(), values.end(), [](const QString& text) { return text.isEmpty(); }))
            continue;
        Insert(conn, QStringLiteral("mtdt_vertextent"),
               {{QStringLiteral("vertextentid"), static_cast<long long>(i + 1)},
                {QStringLiteral("extentid"), extentId},
                {QStringLiteral("minvalue"), NumberValue(values[0])},
                {QStringLiteral("maxvalue"), NumberValue(values[1])},
                {QStringLiteral("unitofm"), values[2]},
                {QStringLiteral("vertdatum"), values[3]}});
    }
}
