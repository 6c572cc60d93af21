#pragma once
// The hooks that the runtime runs on every program thread, the first included: ThreadStart before
// the thread's procedure and ThreadEnd after it returns (also when the program halts).
//
// ThreadStart: constructs the thread's GlobalErrorStatus and attaches it to GlobalErrors, sets
// GlobalRequest, GlobalResponse and VCRRequest to 0, constructs the thread's Dictionary (which
// builds the table managers, except on the first thread).
// ThreadEnd: destroys the Dictionary (removing the managers), destroys GlobalErrorStatus, releases
// the thread's instances of MARCAS and PRODUCTOS, in this order.

namespace brassol {

void ThreadStart();
void ThreadEnd();

}  // namespace brassol
