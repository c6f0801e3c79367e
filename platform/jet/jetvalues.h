#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace jet {

// Jet's own codes of its column types, as a table definition stores them.
enum class JetType : int {
    YesNo = 1,
    Byte = 2,
    Integer = 3,
    LongInteger = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    DateTime = 8,
    Binary = 9,
    Text = 10,
    OleObject = 11,
    Memo = 12,
    ReplicationId = 15,
    Decimal = 16,
};

// The type's name as Access shows it ("Date/Time"), or "type N" for a code Access has not.
QString jetTypeName(int type);

// False for Binary and OLE Object (and unknown codes): their bytes say nothing as text.
bool jetTypeHoldsText(int type);

// The text that says exactly what a stored value of a fixed-size type holds: numbers in plain
// decimal without trailing zeros (Single and Double as the shortest that reads back the same),
// dates as ISO yyyy-MM-ddTHH:mm:ss, Replication IDs as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
// scale is a Decimal's digits after the point. Nothing when the bytes are too few for the type,
// or the type is not of fixed size.
std::optional<QString> jetFixedValueText(int type, QByteArrayView stored, int scale);

} // namespace jet
