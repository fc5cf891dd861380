// The module screen's message box: its lines and the key it swallows.
#include "module/ModuleErrorBox.h"
#include "support/ScreenTest.h"
#include "ui/ScreenKit.h"

class ModuleErrorBoxTest : public ScreenTest {};

TEST_F(ModuleErrorBoxTest, ShowsItsMessageAndSwallowsTheKey) {
    PushKey(KeyEsc);
    PushKey('!'); // must stay unread
    ASSERT_TRUE(RunScreen([] { ModuleErrorBox(ModuleMessage::VariablesPastEnd, 1000); }));
    EXPECT_EQ(QueuedKeys(), 1);
    // The key that closed it cleared the inside; the red frame stays.
    EXPECT_EQ(TextAt(58, 9, 9), "\xB5 Error \xC6");
    EXPECT_EQ(AttrAt(47, 9), Attr(LightGrey, Red));
    EXPECT_EQ(TextAt(48, 17, 31), std::string(31, ' '));

    // While it waits, every line is in place.
    HeadlessReset();
    EXPECT_FALSE(RunScreen([] { ModuleErrorBox(ModuleMessage::VariablesPastEnd, 1000); }));
    EXPECT_EQ(TextAt(51, 11, 23), "Variables extend beyond");
    EXPECT_EQ(TextAt(55, 17, 12), "OFFSET 999. ");
    EXPECT_EQ(TextAt(54, 20, 18), "Operation aborted ");
    EXPECT_EQ(TextAt(51, 24, 24), "Hit any key to continue.");
    for (ModuleMessage n :
         {ModuleMessage::ModuleTooLong, ModuleMessage::ModulePartialRecord, ModuleMessage::SaveFileTooLarge}) {
        HeadlessReset();
        EXPECT_FALSE(RunScreen([n] { ModuleErrorBox(n); }));
        for (int y = 10; y <= 24; ++y)
            EXPECT_EQ(TextAt(47, y, 1), "\xBA") << "message " << int(n) << " stays in its box";
        EXPECT_EQ(TextAt(48, 17, 31), "   The game was not opened;    ");
    }
}
