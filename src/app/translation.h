// The interface language. The Chinese texts are the program's own and need no catalogue; English
// comes from a compiled catalogue built into the program. Files written and bytes sent to a card
// never depend on it.
#pragma once

#include <QString>

namespace ledsmith {

// "zh" or "en": LEDSMITH_LANG, else config.cfg's "language", else the system locale (Chinese and
// the bare C locale keep the original texts, every other locale gets English). configPath may be empty.
QString chooseLanguage(const QString& configPath);

// Installs the catalogue for language into the running application, replacing one installed
// before; "zh" leaves the original texts and gives Qt's own texts (dialog buttons, the file chooser)
// in Chinese too. Returns false (and leaves the Chinese texts) when the
// catalogue cannot be loaded or the language is unknown.
bool installTranslation(const QString& language);

// Both steps, as every program does at start.
QString setUpLanguage(const QString& configPath);

} // namespace ledsmith
