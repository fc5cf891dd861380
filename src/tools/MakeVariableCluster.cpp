// The cluster of variables (Insert key): a numbered run of variables of one
// type at a constant distance, asked for and made at once.
#include <algorithm>
#include <string>

#include "game/ValueCodec.h"
#include "tools/ClusterNames.h"
#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"

int NumberMarkerPosition(std::string_view name) {
    const size_t pair = name.find("##");
    if (pair != std::string_view::npos) return static_cast<int>(pair) + 2;
    const size_t single = name.find('#');
    return single == std::string_view::npos ? 0 : static_cast<int>(single) + 1;
}

std::string ClusterVariableName(std::string_view name, int i, int q) {
    const int h = NumberMarkerPosition(name);
    if (h == 0) return std::string(name.substr(0, 20));
    std::string number = std::to_string(i);
    const size_t digits = std::to_string(q).size();
    if (number.size() < digits) number.insert(0, digits - number.size(), '0');
    std::string result = std::string(name.substr(0, h - 1)) + number + std::string(name.substr(h));
    return result.substr(0, 20);
}

namespace {
// The values that lead up to creating a cluster. Variable carries the name
// and type asked for, and the first offset once it is known.
struct ClusterPlan {
    ToolsSession& Session;
    int Quantity;
    std::string Name;
    int64_t First;
    int64_t Stride;
    VariableRecord Variable;
    bool Refused = false;
};

bool Refuse(ClusterPlan& plan, ToolError code) {
    RefuseToolInput(code, plan.Session);
    plan.Refused = true;
    return false;
}

bool RefusePlacement(ClusterPlan& plan, DefinitionCheck check) {
    return check == DefinitionCheck::Fits ||
           Refuse(plan, check == DefinitionCheck::NegativeOffset ? ToolError::InvalidValue
                                                                 : ToolError::PastEndOfFile);
}

int32_t SaveFileSize(const ClusterPlan& plan) { return plan.Session.Game.SaveFileSize; }

// The offsets are formed in 64 bits: a product that 32 bits cannot hold
// lies past any saved game file and is refused as such, never wrapped round
// to an offset inside the file.
int64_t LastOffset(const ClusterPlan& plan) { return plan.First + int64_t(plan.Quantity - 1) * plan.Stride; }

bool AskQuantity(ClusterPlan& plan) {
    AskQuestion("Enter the quantity of variables to", "create in this CLUSTER. (2-255)");
    int64_t q = 0;
    const NumberEntry entry = AskNumber(3, plan.Quantity, q);
    if (entry.How == NumberEntry::Cancelled) return false;
    if (entry.How == NumberEntry::NotANumber || q < 2 || q > 255)
        return Refuse(plan, ToolError::InvalidValue);
    plan.Quantity = static_cast<int>(q);
    // A module may reach exactly MaxVariables.
    if (plan.Quantity + plan.Session.Table.VariableCount > MaxVariables)
        return Refuse(plan, ToolError::TooManyVariables);
    WriteAcceptedValue(3, 20, "QUANTITY : ", std::to_string(plan.Quantity));
    return true;
}

bool AskClusterName(ClusterPlan& plan) {
    AskQuestion("Enter a NAME for this variable.", "# in name will number each variable.");
    if (!AskVariableName(plan.Variable)) return false;
    plan.Name = plan.Variable.Name.Str();
    WriteAcceptedValue(3, 21, "NAME : ", plan.Name);
    return true;
}

bool AskFirstOffset(ClusterPlan& plan) {
    AskQuestion("Enter the OFFSET (start position)", "of the FIRST variable in the CLUSTER.");
    const NumberEntry entry = AskNumber(OffsetFieldWidth(SaveFileSize(plan)), int32_t(plan.Variable.Offset), plan.First);
    if (entry.How == NumberEntry::Cancelled) return false;
    if (entry.How == NumberEntry::NotANumber) return Refuse(plan, ToolError::InvalidValue);
    if (!RefusePlacement(plan, CheckDefinition(plan.First, 1, SaveFileSize(plan)))) return false;
    plan.Variable.Offset = static_cast<int32_t>(plan.First);
    WriteAcceptedValue(3, 22, "FIRST OFFSET : ", std::to_string(plan.First));
    return true;
}

// The distance is taken as soon as the second offset is accepted, even when
// a later check abandons the cluster.
bool AskSecondOffset(ClusterPlan& plan) {
    AskQuestion("Enter the OFFSET (start position)", "of the SECOND variable in the CLUSTER.");
    int64_t second = 0;
    const NumberEntry entry = AskNumber(OffsetFieldWidth(SaveFileSize(plan)), plan.First + plan.Session.Cluster.Stride, second);
    if (entry.How == NumberEntry::Cancelled) return false;
    if (entry.How == NumberEntry::NotANumber || second <= 0)
        return Refuse(plan, ToolError::InvalidValue);
    if (second <= plan.First) return Refuse(plan, ToolError::OffsetNotHigher);
    plan.Stride = second - plan.First;
    plan.Session.Cluster.Stride = static_cast<int32_t>(plan.Stride);
    if (!RefusePlacement(plan, CheckDefinition(LastOffset(plan), 1, SaveFileSize(plan)))) return false;
    WriteAcceptedValue(3, 23, "SECOND OFFSET : ", std::to_string(second));
    return true;
}

bool AskClusterType(ClusterPlan& plan) {
    if (!AskVariableType(plan.Variable)) return false;
    return RefusePlacement(plan, CheckDefinition(LastOffset(plan), TypeSize(plan.Variable.Type), SaveFileSize(plan)));
}

// Fills the slots after the last variable, reads their values and sorts the
// table once, then writes the module file. Returns where the first of them
// went.
int CreateCluster(const ClusterPlan& plan) {
    SetTextBackground(Black);
    ClearRect(40, 20, 78, 24);
    WriteAt(40, 21, White + Blinking, "CREATING VARIABLES...");
    WriteAt(40, 23, LightGrey, "Please wait.");
    OpenGame& game = plan.Session.Game;
    VariableTable& table = plan.Session.Table;
    const int first = table.VariableCount;
    table.VariableCount += plan.Quantity;
    for (int i = 1; i <= plan.Quantity; ++i) {
        const int k = first + i - 1;
        VariableRecord& v = table.Records[k];
        v.Name.Set(ClusterVariableName(plan.Name, i, plan.Quantity));
        v.Offset = static_cast<int32_t>(plan.First + int64_t(i - 1) * plan.Stride);
        v.Type = plan.Variable.Type;
        table.ValueTexts[k].Set(ReadValueText(game, v));
    }
    const int index = SortVariables(table, first);
    plan.Session.Cluster.NameTemplate = plan.Name;
    plan.Session.Cluster.Quantity = plan.Quantity;
    if (const int error = SaveModule(table, game))
        ShowToolError(ToolError::ModuleNotSaved, plan.Session, error);
    return index;
}
} // namespace

// Makes 2..255 variables of one type at a constant distance, numbered by the
// marker in their name, starting from what the last cluster used.
ToolOutcome MakeVariableCluster(ToolsSession& session) {
    if (session.Game.ModuleReadOnly) return RefuseToolInput(ToolError::ModuleReadOnly, session);
    ClusterStateRecord& cluster = session.Cluster;
    ClusterPlan plan{session, std::max(cluster.Quantity, 2), "", 0, cluster.Stride, VariableRecord{}};
    plan.Variable.Name.Set(cluster.NameTemplate);
    plan.Variable.Offset = session.View.CursorOffset;
    plan.Variable.Type = UnsignedByte;
    DrawToolDialog(30, "Variable Cluster");
    if (!AskQuantity(plan) || !AskClusterName(plan) || !AskFirstOffset(plan) || !AskSecondOffset(plan) ||
        !AskClusterType(plan))
        return plan.Refused ? Outcome::Refused : Outcome::Cancelled;
    session.MadeVariable = CreateCluster(plan);
    return {};
}
