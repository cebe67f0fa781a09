#pragma once
// The publish half of a refresh, as a pipeline. The row transforms run
// first, each on the result of the one before; their result is the
// published rows. Then every observer gets those rows, in the order added.
// Last, the lists render: the published rows with the list overlays laid
// over them, handed to `render`.
//
// The app controller composes it once: acknowledgements as the transform;
// the focus ring, the core's own steps (project history, usage snapshot),
// the shell's capsule, the change log and attention as observers; the
// "checking" marks as the overlay. Main thread only.
#include <functional>
#include <vector>

#include "app/core/PublishObserver.h"
#include "app/core/RowTransform.h"

namespace gp {

class PublishPipeline {
 public:
  using Rows = std::vector<SessionRow>;
  using Step = std::function<void(const Rows& rows)>;
  using Render = std::function<void(const Rows& shown)>;

  explicit PublishPipeline(Render render) : render_(std::move(render)) {}
  PublishPipeline(const PublishPipeline&) = delete;
  PublishPipeline& operator=(const PublishPipeline&) = delete;

  // Every object added must outlive the pipeline.
  void addTransform(RowTransform& transform) { transforms_.push_back(&transform); }
  void addObserver(PublishObserver& observer);
  void addObserver(Step step) { observers_.push_back(std::move(step)); }
  // Laid over the published rows for the lists only; an overlay must not
  // change its own state when applied, since the lists may render again.
  void addOverlay(RowTransform& overlay) { overlays_.push_back(&overlay); }

  // One publish: transforms, observers, render.
  void publish(Rows rows);
  // The lists again from the last published rows (an overlay changed). Does
  // nothing while a publish runs: that publish renders last.
  void renderAgain();

  const Rows& rows() const { return rows_; }
  Rows displayRows() const;

 private:
  Render render_;
  std::vector<RowTransform*> transforms_;
  std::vector<Step> observers_;
  std::vector<RowTransform*> overlays_;
  Rows rows_;
  bool publishing_ = false;
};

}  // namespace gp
