// What the state dump shows at the end of each phase played through: phase 1, 3 and 4
// complete on their own scenes, phase 2 handed over to a fresh phase 3.
#pragma once
#include <string>

#include "scenarios/host_run.h"

namespace scenario {

class GameRun : public HostRun {
protected:
    void expectPhaseEnd(const json& st, int phase, const std::string& when = "") {
        SCOPED_TRACE("end of phase " + std::to_string(phase) + when);
        ASSERT_TRUE(st.is_object()) << "no state dump; host said:\n" << output;
        const int stored = st["store"].value("Completlevel", -1);
        const json& nodes = st["nodes"];
        if (phase == 2) {
            EXPECT_EQ(st["scene"], "level_3") << "the hand-over";
            EXPECT_EQ(stored, 1);
            return;
        }
        EXPECT_EQ(st["scene"], "level_" + std::to_string(phase));
        EXPECT_EQ(stored, phase == 1 ? 1 : 2) << "the stored progress";
        for (int i = 1; i <= 5; ++i) {
            const json* tick = node(nodes, "tick" + std::to_string(i));
            ASSERT_NE(tick, nullptr) << "tick" << i;
            if (phase == 3)
                EXPECT_TRUE((*tick)["visible"].get<bool>()) << "tick" << i << " shown";
            else
                EXPECT_FLOAT_EQ((*tick)["sx"].get<float>(), 1.f) << "tick" << i << " shown";
        }
        EXPECT_NE(node(nodes, "complete_emitter"), nullptr);
        if (phase == 3) return;
        const json* home = node(nodes, "home_button");
        ASSERT_NE(home, nullptr);
        EXPECT_FLOAT_EQ((*home)["x"].get<float>(), 75);
        EXPECT_FLOAT_EQ((*home)["y"].get<float>(), 850) << "the corner menu is open";
        const json* share = node(nodes, "share_badge");
        ASSERT_NE(share, nullptr);
        EXPECT_FLOAT_EQ((*share)["y"].get<float>(), 650);
        // Phase 4's script ends with the band-aid, which keeps the badge unseen.
        EXPECT_EQ((*share)["sx"].get<float>() == 0, phase == 4) << "share badge scale " << (*share)["sx"];
    }
};

}  // namespace scenario
