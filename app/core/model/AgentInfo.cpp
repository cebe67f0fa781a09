/*
 * Gives an agent's context percentage, with -1 setting unknown apart from 0%.
 */
#include "app/core/model/AgentInfo.h"

#include "app/core/model/CtxPercent.h"

namespace gp {

std::int64_t AgentInfo::ctxPct() const {
  if (ctxTokens <= 0) return -1;
  return ctxPercent(ctxTokens, ctxLimit);
}

}  // namespace gp
