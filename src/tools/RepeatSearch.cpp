// R: the last of F and V that searched goes on from the cursor, without
// their dialogs' questions.
#include "tools/ToolCommands.h"

ToolOutcome RepeatSearch(ToolsSession& session) {
    switch (session.Game.LastSearch) {
    case RepeatedSearch::Find: return RepeatFind(session);
    case RepeatedSearch::ValueChanges: return RepeatValueChanges(session);
    case RepeatedSearch::None: break;
    }
    return {};
}
