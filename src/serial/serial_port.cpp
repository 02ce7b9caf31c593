#include "serial/serial_port.h"

#include <algorithm>

namespace ledsmith {

int portNumber(const QString& name) {
    qsizetype end = name.size();
    qsizetype start = end;
    while (start > 0 && name[start - 1].isDigit())
        --start;
    // Too many digits for an int would wrap; such a name has no usable number.
    if (start == end || end - start > 9)
        return 0;
    return QStringView(name).mid(start).toInt();
}

void sortByPortNumber(QStringList& names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int na = portNumber(a), nb = portNumber(b);
        return na != nb ? na < nb : a < b;
    });
}

} // namespace ledsmith
