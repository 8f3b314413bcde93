/*
 * Fetches batches in order by counting down atomics, so no thread blocks. The last arrival at a
 * batch's gate opens it, and the last answer passes the next gate. Tasks and callbacks hold the
 * chain's shared pointer, which keeps it alive between them.
 */
#include "platform/bundles/BatchChain.h"

namespace Platform::Bundles {

void BatchChain::Run(std::shared_ptr<const FetchContext> context, std::vector<std::vector<BundleSource>> batches) {
    std::shared_ptr<BatchChain> chain(new BatchChain(std::move(context)));
    for (auto& sources : batches) {
        if (sources.empty()) continue;
        auto batch = std::make_unique<Batch>();
        batch->needsRequest.assign(sources.size(), 0);
        // Two items make a gate of 3: two probes and the pass from the batch before, which Run
        // itself gives to batch 0.
        batch->gate = sources.size() + 1;
        batch->sources = std::move(sources);
        chain->batches_.push_back(std::move(batch));
    }
    if (chain->batches_.empty()) return;
    for (std::size_t b = 0; b < chain->batches_.size(); ++b) {
        for (std::size_t i = 0; i < chain->batches_[b]->sources.size(); ++i) {
            chain->context_->runner([chain, b, i] {
                Batch& batch = *chain->batches_[b];
                if (!chain->context_->handover->Closed())
                    batch.needsRequest[i] = !Probe(*chain->context_, batch.sources[i]);
                chain->Pass(b);
            });
        }
    }
    chain->Pass(0);
}

void BatchChain::Pass(std::size_t batch) {
    if (batches_[batch]->gate.fetch_sub(1) == 1) Open(batch);
}

void BatchChain::Open(std::size_t index) {
    // Returning here ends the chain, as the next gate never gets its last pass.
    if (context_->handover->Closed()) return;
    Batch& batch = *batches_[index];
    // The extra one keeps early answers from finishing the batch while the loop still sends;
    // without requests, the final Answered call moves on at once.
    batch.unanswered = 1;
    for (std::size_t i = 0; i < batch.sources.size(); ++i) {
        if (!batch.needsRequest[i]) continue;
        ++batch.unanswered;
        Request(context_, std::move(batch.sources[i]), [self = shared_from_this(), index] { self->Answered(index); });
    }
    Answered(index);
}

void BatchChain::Answered(std::size_t batch) {
    if (batches_[batch]->unanswered.fetch_sub(1) == 1 && batch + 1 < batches_.size()) Pass(batch + 1);
}

} // namespace Platform::Bundles
