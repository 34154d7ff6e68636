# The lock code 11111 locks the session and waits for none of its delay: Z
# comes long before the 3000 ms it names.
record:
	<record code="116" type="0" repeat="1" name="F5" group="Lock">
		<item code="11111" state="0" delay="3000" name="" />
		<item code="90" state="0" delay="0" name="Z" />
		<item code="90" state="1" delay="0" name="Z" />
	</record>
type:
	tap f5
expect:
	@0..2500 z down
	z up
	locks 1
