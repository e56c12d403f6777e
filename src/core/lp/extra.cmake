# The simplex's choices depend on exact sums; a multiply and an add must never be fused into
# one instruction (the wider instruction-set builds of its kernel would otherwise round
# differently from the plain build).
target_compile_options(ruvanta_lp PRIVATE -ffp-contract=off)
