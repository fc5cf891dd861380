// The number question the tool dialogs share, on the headless console.
#include "support/ToolsTest.h"
#include "tools/ToolDialog.h"

class ToolDialogTest : public ToolsTest {};

// The range's ends are in it, one past either end is refused, and so is what
// is no number; an empty field and Esc say so rather than give a number.
TEST_F(ToolDialogTest, NumberQuestionTakesOnlyNumbersOfItsRange) {
    struct Case {
        int64_t low, high;
        const char* typed; // then Enter; nullptr for Esc
        Outcome how;
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {-128, 127, "-128", Outcome::Done, -128},   {-128, 127, "127", Outcome::Done, 127},
        {-128, 127, "-129", Outcome::Refused, {}},  {-128, 127, "128", Outcome::Refused, {}},
        {-128, 127, "$7F", Outcome::Done, 127},     {-128, 127, "$80", Outcome::Refused, {}},
        {0, 0, "0", Outcome::Done, 0},              {0, -1, "0", Outcome::Refused, {}}, // an empty range
        {1, 65535, "1x", Outcome::Refused, {}},     {1, 65535, "", Outcome::Done, {}},
        {1, 65535, nullptr, Outcome::Cancelled, {}},
    };
    for (const auto& c : cases) {
        if (c.typed)
            Type(c.typed);
        else
            PushKey(KeyEsc);
        if (c.how == Outcome::Refused) PushKey('x'); // closes the message
        NumberAnswer answer{Outcome::Done, {}};
        ASSERT_TRUE(RunScreen([&] { answer = AskNumberIn({40, 23, 11, "", c.low, c.high}, *tools); }))
            << (c.typed ? c.typed : "Esc");
        EXPECT_EQ(answer.How, c.how) << (c.typed ? c.typed : "Esc") << " in " << c.low << ".." << c.high;
        EXPECT_EQ(answer.Value, c.value) << (c.typed ? c.typed : "Esc") << " in " << c.low << ".." << c.high;
    }
}
