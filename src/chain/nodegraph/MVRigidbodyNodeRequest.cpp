/*
 * Stores both sides and the type as given; actionA and actionB are not parameters and start empty,
 * so code that needs a callback assigns it after construction.
 */
#include "chain/nodegraph/MVRigidbodyNodeRequest.h"

#include "chain/nodegraph/MVRigidbodyNodeModule.h"

namespace morvella {

MVRigidbodyNodeRequest::MVRigidbodyNodeRequest(MVRigidbodyNode* a_, MVRigidbodyNodeModule* modA_,
                                               MVRigidbodyNodeRequestPurpose purposeA_, MVRigidbodyNode* b_,
                                               MVRigidbodyNodeModule* modB_,
                                               MVRigidbodyNodeRequestPurpose purposeB_,
                                               MVRigidbodyNodeRequestType type_)
    : type(type_), a(a_), modA(modA_), purposeA(purposeA_), b(b_), modB(modB_), purposeB(purposeB_) {}

}  // namespace morvella
