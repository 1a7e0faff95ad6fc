#pragma once

// Small condition builders shared by the query families of AppDatabase.

#include "database/appdatabasebase.h"

namespace tolvane::queries {

inline Condition whereId(qint64 id) { return {QStringLiteral("id"), id}; }
inline Condition whereActive(bool active = true) { return {QStringLiteral("active"), qint64(active ? 1 : 0)}; }
inline Condition whereEquals(const QString &column, const QString &text) { return {column, text}; }
inline Condition whereEquals(const QString &column, qint64 value) { return {column, value}; }

} // namespace tolvane::queries
