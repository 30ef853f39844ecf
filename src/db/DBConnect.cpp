#include "db/DBConnect.h"

#include "framework/core/Translation.h"
#include "framework/serial/SerialStream.h"

namespace {

// A libpq keyword value in single quotes, with backslash and apostrophe escaped.
std::string quotedConnectValue(const std::string& value)
{
    std::string out = "'";
    for (char c : value) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out + "'";
}

std::string fieldText(const mv::ValueControl& field)
{
    return field.getData().toString();
}

// A text field's value is always stored as wide text, also when empty.
void serializeTextField(mv::SerialStream& stream, mv::EditString& field)
{
    mv::Value text = mv::Value::wide(fieldText(field));
    stream.value(text);
    if (stream.isLoading())
        field.setData(text);
}

// What a damaged or foreign file holds for the port is taken only when the field could
// hold it too: an empty field or a number within its range. Anything else (a number
// past the port range, a text) would leave the field with a value it refuses, so the
// field keeps the one it has.
bool isStorablePort(const mv::Value& port, const mv::EditIntSpin& field)
{
    if (port.kind() != mv::ValueKind::Int && port.kind() != mv::ValueKind::Int64)
        return false;
    if (port.isNull())
        return true;
    const std::int64_t number = port.toInt64();
    return number >= field.minimum() && number <= field.maximum();
}

} // namespace

DBConnect::DBConnect()
{
    setTitle(mv::tr_("Connect Database"));
    setOkCancel(&ok, &cancel);
    m_port.setRange(0, 65535);
    m_port.setData(mv::Value(5432));
    m_password.setPassword(true);
}

void DBConnect::FocusFirstEmptyField()
{
    for (mv::EditString* field : { &m_host, &m_dbname, &m_user }) {
        if (field->getData().isNull()) {
            field->setFocus();
            return;
        }
    }
    m_password.setFocus();
}

std::string DBConnect::GetConnectString()
{
    FocusFirstEmptyField();
    const int result = run();
    closeWindow();
    if (result != IdOk)
        return {};
    return BuildConnectString();
}

std::string DBConnect::BuildConnectString() const
{
    const mv::Value port = m_port.getData();
    std::string text = "host=" + quotedConnectValue(fieldText(m_host))
        + " port=" + quotedConnectValue(port.isNull() ? std::string() : port.toString()) + " dbname="
        + quotedConnectValue(fieldText(m_dbname)) + " user=" + quotedConnectValue(fieldText(m_user));
    const std::string password = fieldText(m_password);
    if (!password.empty())
        text += " password=" + quotedConnectValue(password);
    return text;
}

std::string DBConnect::GetUser() const
{
    return fieldText(m_user);
}

void DBConnect::Serialize(mv::SerialStream& stream)
{
    stream.version(1);
    serializeTextField(stream, m_host);
    // The port is stored as a 64-bit number, an empty field as the int Null; its two
    // spin buttons follow as empty child blocks.
    mv::Value port = m_port.getData();
    if (stream.isStoring())
        port = port.isNull() ? mv::Value(mv::NullInt) : mv::Value(port.toInt64());
    stream.value(port);
    if (stream.isLoading() && !stream.isError() && isStorablePort(port, m_port))
        m_port.setData(port.isNull() ? mv::Value(mv::NullInt) : mv::Value(port.toInt()));
    for (int button = 0; button < 2; ++button) {
        mv::Value none;
        stream.value(none);
    }
    serializeTextField(stream, m_dbname);
    serializeTextField(stream, m_user);
}
