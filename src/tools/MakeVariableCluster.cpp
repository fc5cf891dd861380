#include <algorithm>
#include <string>

#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "tools/ClusterNames.h"
#include "tools/ToolDialog.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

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
bool Refuse(int code) {
    RefuseToolInput(code);
    return false;
}

// The values that lead up to creating a cluster.
struct ClusterPlan {
    int Quantity;
    std::string Name;
    int64_t First;
    int64_t Stride;
};

// The offsets are formed in 64 bits: a product that 32 bits cannot hold
// lies past any saved game file and is refused as such, never wrapped round
// to an offset inside the file.
int64_t LastOffset(const ClusterPlan& plan) { return plan.First + int64_t(plan.Quantity - 1) * plan.Stride; }

bool AskQuantity(ClusterPlan& plan) {
    AskQuestion("Enter the quantity of variables to", "create in this CLUSTER. (2-255)");
    int64_t q = 0;
    const NumberEntry entry = AskNumber(3, plan.Quantity, q);
    if (entry.How == NumberEntry::Cancelled) return false;
    if (entry.How == NumberEntry::NotANumber || q < 2 || q > 255) return Refuse(InvalidValue);
    plan.Quantity = static_cast<int>(q);
    // A module may reach exactly MaxVariables.
    if (plan.Quantity + Module.VariableCount > MaxVariables) return Refuse(TooManyVariables);
    WriteAcceptedValue(3, 20, "QUANTITY : ", std::to_string(plan.Quantity));
    return true;
}

bool AskClusterName(ClusterPlan& plan) {
    AskQuestion("Enter a NAME for this variable.", "# in name will number each variable.");
    if (!AskVariableName()) return false;
    plan.Name = Module.EditedVariable.Name.Str();
    WriteAcceptedValue(3, 21, "NAME : ", plan.Name);
    return true;
}

bool AskFirstOffset(ClusterPlan& plan) {
    AskQuestion("Enter the OFFSET (start position)", "of the FIRST variable in the CLUSTER.");
    const NumberEntry entry = AskNumber(7, int32_t(Module.EditedVariable.Offset), plan.First);
    if (entry.How == NumberEntry::Cancelled) return false;
    if (entry.How == NumberEntry::NotANumber || plan.First < 0) {
        Module.EditedVariable.Offset = 0;
        return Refuse(InvalidValue);
    }
    Module.EditedVariable.Offset = static_cast<int32_t>(plan.First);
    if (plan.First >= Module.SaveFileSize) return Refuse(PastEndOfFile);
    WriteAcceptedValue(3, 22, "FIRST OFFSET : ", std::to_string(plan.First));
    return true;
}

// The distance is taken as soon as the second offset is accepted, even when
// a later check abandons the cluster.
bool AskSecondOffset(ClusterPlan& plan) {
    AskQuestion("Enter the OFFSET (start position)", "of the SECOND variable in the CLUSTER.");
    int64_t second = 0;
    const NumberEntry entry = AskNumber(7, plan.First + Tools.Cluster.Stride, second);
    if (entry.How == NumberEntry::Cancelled) return false;
    if (entry.How == NumberEntry::NotANumber || second <= 0) return Refuse(InvalidValue);
    if (second <= plan.First) return Refuse(OffsetNotHigher);
    plan.Stride = second - plan.First;
    Tools.Cluster.Stride = static_cast<int32_t>(plan.Stride);
    if (LastOffset(plan) >= Module.SaveFileSize) return Refuse(PastEndOfFile);
    WriteAcceptedValue(3, 23, "SECOND OFFSET : ", std::to_string(second));
    return true;
}

bool AskClusterType(const ClusterPlan& plan) {
    if (!AskVariableType()) return false;
    if (LastOffset(plan) + TypeSize(Module.EditedVariable.Type) > Module.SaveFileSize)
        return Refuse(PastEndOfFile);
    return true;
}

// Fills the slots after the last variable, reads their values and sorts the
// table once; the caller writes the module file.
void CreateCluster(const ClusterPlan& plan) {
    SetTextBackground(Black);
    ClearRect(40, 20, 78, 24);
    WriteAt(40, 21, White + Blinking, "CREATING VARIABLES...");
    WriteAt(40, 23, LightGrey, "Please wait.");
    Module.ModuleChanged = true;
    const int first = Module.VariableCount;
    Module.VariableCount += plan.Quantity;
    for (int i = 1; i <= plan.Quantity; ++i) {
        const int k = first + i - 1;
        VariableRecord& v = Module.Records[k];
        v.Name.Set(ClusterVariableName(plan.Name, i, plan.Quantity));
        v.Offset = static_cast<int32_t>(plan.First + int64_t(i - 1) * plan.Stride);
        v.Type = Module.EditedVariable.Type;
        Module.ValueTexts[k].Set(ReadValueText(k));
    }
    Module.CurrentVariable = first;
    if (Module.VariableCount > 1) SortVariables();
    Tools.Cluster.NameTemplate = plan.Name;
    Tools.Cluster.Quantity = plan.Quantity;
}
} // namespace

// Makes 2..255 variables of one type at a constant distance, numbered by the
// marker in their name. Module.EditedVariable.Name holds the offered name.
// Returns with Esc when nothing was added; otherwise with the Enter that
// closed the type chooser, and the caller saves the module file.
void MakeVariableCluster() {
    ClusterPlan plan{std::max(Tools.Cluster.Quantity, 2), "", 0, Tools.Cluster.Stride};
    Module.ModuleChanged = false;
    Module.EditedVariable.Offset = Tools.CursorOffset;
    Module.EditedVariable.Type = UnsignedByte;
    DrawToolDialog(30, "Variable Cluster");
    if (!AskQuantity(plan) || !AskClusterName(plan) || !AskFirstOffset(plan) || !AskSecondOffset(plan) ||
        !AskClusterType(plan))
        return;
    CreateCluster(plan);
}
