// A readable picture of the model: JSON for machines and an indented tree for people.
#pragma once

#include <QJsonObject>
#include <QString>

namespace ledsmith {

struct screen_list_struct;
enum class OpenResult;

QJsonObject modelToJson(const screen_list_struct& root);
QString modelToText(const screen_list_struct& root);
QString openResultName(OpenResult r);

} // namespace ledsmith
