#include "brassol/windows/marca_lookup.h"

#include <cstring>
#include <string>

#include "brassol/tables/dictionary.h"
#include "brassol/tables/marcas.h"
#include "brassol/windows/select_marcas.h"
#include "framework/eip_actions.h"
#include "framework/program_globals.h"
#include "framework/request_codes.h"

namespace brassol {

int MarcaLookupClass::AskLookup(bool pForce) {
  if (window_ != nullptr && Feq != 0) (void)window_->update(Feq);
  if (!UseVar) return fw::EditAction_None;
  // The brand key holds 22 characters: a longer text is looked up by its first 22.
  std::string key = UseVar->rawText();
  key.resize(sizeof MAR.MARCAS, ' ');
  std::memcpy(MAR.MARCAS, key.data(), sizeof MAR.MARCAS);
  const bool found =
      Access_MARCAS != nullptr && Access_MARCAS->TryFetch(MAR_MarcaKey) == fw::Level_Benign;
  if (found && !pForce) return fw::EditAction_LookupDone;
  // The picker opens at the first brand at or after the text.
  std::memcpy(MAR.MARCAS, key.data(), sizeof MAR.MARCAS);
  if (fw::CallProcedure(SelectMarcas, fw::SelectRecord) != fw::RequestCompleted)
    return fw::EditAction_None;
  (void)UseVar->store(nullptr, std::string(MAR.MARCAS, sizeof MAR.MARCAS));
  return fw::EditAction_LookupDone;
}

}  // namespace brassol
