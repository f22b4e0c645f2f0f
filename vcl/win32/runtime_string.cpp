// The two members of std::string that the run-time's own exception strings
// (sso_string.o, used by std::runtime_error and its kin) call: instantiated
// here, so that the static link does not take the run-time's whole
// instantiation of std::string for them (see runtime_cow_string.cpp).
#include <string>

template char* std::string::_M_create(size_type&, size_type);
template void std::string::_M_assign(const std::string&);
