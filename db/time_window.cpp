/*
 * Writes a window's query as text; seconds become milliseconds by appending "000" to their digits,
 * so no multiplication can overflow.
 */
#include "db/time_window.h"

QString TTimeWindow::Sql(const QString &tableName) const
{
    QString sql = QStringLiteral("SELECT * FROM ") + tableName + QStringLiteral(" WHERE (timestamp >");
    if (utc_von > 0)
        sql += QStringLiteral("= ") + QString::number(utc_von) + QStringLiteral("000)");
    else
        sql += QStringLiteral(" 0)");
    if (utc_bis > 0)
        sql += QStringLiteral(" AND (timestamp <= ") + QString::number(utc_bis) + QStringLiteral("000)");
    return sql;
}
