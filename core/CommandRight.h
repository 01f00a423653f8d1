#pragma once
// Who may issue a command that no menu entry offers. The menu's entries carry the user's rights;
// the keys a launcher of the suite issues (--open) carry none, so the dispatcher asks this before
// it runs one (CommandInfo::reach and CommandInfo::rights in core/CommandTable.h).
//
//   const QString refused = CommandRefusal(*command);   // "" when the user may issue it
//   if (!refused.isEmpty()) { ShowMessage(refused, vbExclamation, ApplicationTitle()); return; }
#include <QString>

namespace tallora {

struct CommandInfo;

// "" when the logged-in user may issue the command (always for a key the menu offers: its entry
// decides), else what he is told; nothing has been opened then.
QString CommandRefusal(const CommandInfo& command);
// What a launcher is told for a key that is no command it may issue.
QString UnknownCommandText(const QString& key);

} // namespace tallora
