#include "app/program/AttentionWiring.h"

#include "app/attention/Attention.h"
#include "app/attention/ShellActionsJumper.h"
#include "app/attention/ToastManager.h"
#include "app/core/AppServices.h"

namespace gp {

std::unique_ptr<AttentionServices> makeAttention(const AttentionLinks& links, const AttentionEnvironment& env) {
  return std::make_unique<Attention>(Attention::Parts{links, env.settings, env.workspace, kAppBundleIdentifier,
                                                      env.toasts, std::make_shared<FocusRingFlashes>(env.ring),
                                                      std::make_shared<ShellActionsJumper>(env.actions)});
}

}  // namespace gp
