// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/davxml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {
namespace {

// Builds the XML bodies of WebDAV and CalDAV requests and reads multistatus answers back.
// parseMultistatus() hands one stream reader down through readResponse(), readPropstat() and
// readProp(); each starts on its element's start and leaves the reader on that element's end, so
// the caller's loop goes on with the next sibling. The body builders open elements in a writer
// over a local byte array and let writeEndDocument() close whatever is still open.
QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// "HTTP/1.1 200 OK" gives 200; 0 when unreadable.
int statusCode(const QString &line)
{
    // simplified() folds runs of blanks, so the code is the second word; a word that is no number
    // gives 0 through toInt().
    const QStringList parts = line.simplified().split(u' ');
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// Compares the namespace itself, not the prefix, since each server picks its own prefixes.
bool isDav(const QXmlStreamReader &xml, QStringView name)
{
    return xml.namespaceUri() == QStringView(DavNs) && xml.name() == name;
}

// Reads one property element, the reader on its start.
PropValue readProp(QXmlStreamReader &xml)
{
    PropValue value;
    // Counts the open elements inside the property. In a resourcetype holding collection and
    // calendar, both start at depth 0 and are recorded; an element inside one of them starts at
    // depth 1 and is not.
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0) {
                // Both lists grow together, so the same index means the same element; one without
                // a "name" attribute adds an empty string to names.
                value.children.append({xml.namespaceUri().toString(), xml.name().toString()});
                value.names.append(xml.attributes().value(u"name"_s).toString());
            }
            if (isDav(xml, u"href")) {
                // Read to its end, so it opens no level.
                value.hrefs.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
                continue;
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            // The end of the property itself: the reader stays on it, as readPropstat() needs to
            // find the next property.
            if (depth == 0)
                break;
            --depth;
        } else if (token == QXmlStreamReader::Characters) {
            // Text can arrive in several pieces, hence the appending. The text of an href was
            // consumed above and is not part of it.
            value.text += xml.text();
        }
    }
    return value;
}

void readPropstat(QXmlStreamReader &xml, DavResponse &response)
{
    // Held back until the whole propstat is read, because the status may come after the properties
    // it applies to.
    QMap<PropName, PropValue> props;
    int status = 0;
    while (xml.readNextStartElement()) {
        if (isDav(xml, u"prop")) {
            // The key comes out the same whichever argument is evaluated first: the reader is on
            // the property's start before readProp() and on its end after it, and both carry the
            // name.
            while (xml.readNextStartElement())
                props.insert({xml.namespaceUri().toString(), xml.name().toString()}, readProp(xml));
        } else if (isDav(xml, u"status")) {
            status = statusCode(xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    // A propstat with another status, such as 404, or with none is dropped, so prop() gives
    // nullptr for its properties. Several with 200 are merged.
    if (status == 200)
        response.props.insert(props);
}

DavResponse readResponse(QXmlStreamReader &xml)
{
    DavResponse response;
    while (xml.readNextStartElement()) {
        if (isDav(xml, u"href"))
            response.href = xml.readElementText().trimmed();
        else if (isDav(xml, u"status"))
            response.status = statusCode(xml.readElementText());
        else if (isDav(xml, u"propstat"))
            readPropstat(xml, response);
        else
            xml.skipCurrentElement();
    }
    return response;
}

void writeProps(QXmlStreamWriter &xml, const QList<PropName> &props)
{
    xml.writeStartElement(str(DavNs), u"prop"_s);
    for (const PropName &prop : props)
        xml.writeEmptyElement(prop.ns, prop.name);
    xml.writeEndElement();
}

// The caller owns the writer and must keep body alive as long as it. The namespaces are declared
// before any element, so they land on the root, and later elements use the prefixes d and c.
QXmlStreamWriter *startDocument(QByteArray &body)
{
    auto *xml = new QXmlStreamWriter(&body);
    xml->writeNamespace(str(DavNs), u"d"_s);
    xml->writeNamespace(str(CalDavNs), u"c"_s);
    xml->writeStartDocument();
    return xml;
}

} // namespace

// nullptr when the server did not give the property with status 200. The pointer leads into props
// and holds only while that map is unchanged.
const PropValue *DavResponse::prop(const char16_t *ns, const char16_t *name) const
{
    const auto found = props.constFind({str(ns), str(name)});
    return found == props.cend() ? nullptr : &*found;
}

QList<DavResponse> parseMultistatus(const QByteArray &body, bool *ok)
{
    QList<DavResponse> responses;
    QXmlStreamReader xml(body);
    bool multistatus = false;
    if (xml.readNextStartElement() && isDav(xml, u"multistatus")) {
        multistatus = true;
        while (xml.readNextStartElement()) {
            if (isDav(xml, u"response"))
                responses.append(readResponse(xml));
            else
                xml.skipCurrentElement();
        }
    }
    // A body that breaks off halfway gives no responses at all, not the ones read so far. An empty
    // multistatus is still ok, which is how a caller tells it from an unreadable body.
    const bool read = multistatus && !xml.hasError();
    if (ok)
        *ok = read;
    return read ? responses : QList<DavResponse>();
}

QByteArray propfindBody(const QList<PropName> &props)
{
    QByteArray body;
    std::unique_ptr<QXmlStreamWriter> xml(startDocument(body));
    xml->writeStartElement(str(DavNs), u"propfind"_s);
    writeProps(*xml, props);
    xml->writeEndDocument();
    return body;
}

namespace {

// The query's start, up to the filter of the component, which is left open.
std::unique_ptr<QXmlStreamWriter> startQuery(QByteArray &body, const QString &component)
{
    std::unique_ptr<QXmlStreamWriter> xml(startDocument(body));
    xml->writeStartElement(str(CalDavNs), u"calendar-query"_s);
    writeProps(*xml, {{str(DavNs), u"getetag"_s}, {str(CalDavNs), u"calendar-data"_s}});
    xml->writeStartElement(str(CalDavNs), u"filter"_s);
    // An attribute goes to the element opened last, so each name must be written before the next
    // element starts.
    xml->writeStartElement(str(CalDavNs), u"comp-filter"_s);
    xml->writeAttribute(u"name"_s, u"VCALENDAR"_s);
    xml->writeStartElement(str(CalDavNs), u"comp-filter"_s);
    xml->writeAttribute(u"name"_s, component);
    return xml;
}

// Leaves prop-filter and text-match open, so nothing else may be added to the filter after it;
// writeEndDocument() closes both. The i;octet collation compares byte for byte, so case counts.
void writeUidMatch(QXmlStreamWriter &xml, const QString &uidPart)
{
    xml.writeStartElement(str(CalDavNs), u"prop-filter"_s);
    xml.writeAttribute(u"name"_s, u"UID"_s);
    xml.writeStartElement(str(CalDavNs), u"text-match"_s);
    xml.writeAttribute(u"collation"_s, u"i;octet"_s);
    xml.writeCharacters(uidPart);
}

// Converted before formatting, so that the literal Z is true: 08:00 at UTC+3 becomes T050000Z.
QString utcStamp(const QDateTime &time)
{
    return time.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
}

} // namespace

QByteArray eventQueryBody(const QString &uidPart)
{
    QByteArray body;
    const std::unique_ptr<QXmlStreamWriter> xml = startQuery(body, u"VEVENT"_s);
    writeUidMatch(*xml, uidPart);
    xml->writeEndDocument();
    return body;
}

QByteArray taskQueryBody(const QString &uidPart)
{
    QByteArray body;
    const std::unique_ptr<QXmlStreamWriter> xml = startQuery(body, u"VTODO"_s);
    // With no condition inside, the component filter alone matches every VTODO. eventQueryBody()
    // has no such case and writes its match even for an empty text.
    if (!uidPart.isEmpty())
        writeUidMatch(*xml, uidPart);
    xml->writeEndDocument();
    return body;
}

QByteArray rangeQueryBody(const QDateTime &from, const QDateTime &to)
{
    QByteArray body;
    const std::unique_ptr<QXmlStreamWriter> xml = startQuery(body, u"VEVENT"_s);
    // An empty element still takes the attributes written right after it.
    xml->writeEmptyElement(str(CalDavNs), u"time-range"_s);
    xml->writeAttribute(u"start"_s, utcStamp(from));
    xml->writeAttribute(u"end"_s, utcStamp(to));
    xml->writeEndDocument();
    return body;
}

QByteArray mkcalendarBody(const QString &name)
{
    QByteArray body;
    std::unique_ptr<QXmlStreamWriter> xml(startDocument(body));
    xml->writeStartElement(str(CalDavNs), u"mkcalendar"_s);
    xml->writeStartElement(str(DavNs), u"set"_s);
    xml->writeStartElement(str(DavNs), u"prop"_s);
    xml->writeTextElement(str(DavNs), u"displayname"_s, name);
    xml->writeStartElement(str(CalDavNs), u"supported-calendar-component-set"_s);
    // Each comp is an empty element, so the two are siblings inside the component set.
    for (const QString &component : {u"VEVENT"_s, u"VTODO"_s}) {
        xml->writeEmptyElement(str(CalDavNs), u"comp"_s);
        xml->writeAttribute(u"name"_s, component);
    }
    xml->writeEndDocument();
    return body;
}

} // namespace zlv::caldav
