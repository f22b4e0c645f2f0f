// The few members of the run-time's old (copy-on-write) std::string that its
// standard exceptions use: std::logic_error, std::runtime_error and their
// kin keep their message in one. Linked statically, the run-time would
// otherwise bring in its whole instantiation of that string for them
// (cow-string-inst.o), and with it std::random_device and the whole
// instantiation of the new std::string: PE's linker keeps every function
// whose unwind information it keeps, and it keeps all of it (KEEP in its
// script), so --gc-sections cannot drop the members nobody calls. These
// are the run-time's own templates, instantiated here from its own headers;
// if a later run-time wants a member not listed here, the link takes the
// whole instantiation again, which program_size notices.
//
// Compiled with the old string ABI (CMakeLists.txt): the members of
// std::string below are those of the copy-on-write string.
#include <string>

#if _GLIBCXX_USE_CXX11_ABI
#error "runtime_cow_string.cpp must be compiled with -D_GLIBCXX_USE_CXX11_ABI=0"
#endif

// What libstdc++'s cow-stdexcept.o asks for (nm -u).
template std::string::_Rep* std::string::_Rep::_S_create(size_type, size_type, const std::allocator<char>&);
template void std::string::_Rep::_M_destroy(const std::allocator<char>&) noexcept;
template void std::string::_Rep::_M_dispose(const std::allocator<char>&);
template char* std::string::_Rep::_M_clone(const std::allocator<char>&, size_type);
template char* std::string::_S_construct(size_type, char, const std::allocator<char>&);
template void std::string::swap(std::string&);
template std::string& std::string::assign(const std::string&);
